#pragma once
// Command: base of the plain receivers registered with the hub. The hub owns a registered
// command, so a command made only to be registered needs no other owner:
//
//   APP().RegisterCommand(std::make_shared<StartUpCommand>(), {Global::FrameWork_StartUp});
//
// The hub catches nothing; a command catches and logs its own errors.

#include "core/hub/Facade.h"
#include "core/hub/ICommand.h"

namespace qv {

class Command : public ICommand {
public:
    void Execute(IMessage& message) override = 0;

    /// The Facade, fetched once and kept.
    Facade& APP();

private:
    Facade* m_Facade = nullptr;
};

}  // namespace qv
