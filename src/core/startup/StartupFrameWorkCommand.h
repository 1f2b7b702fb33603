#pragma once
// StartupFrameWorkCommand: runs once on FrameWork_StartUp. Adds the main-thread task queue, then
// the managers in a fixed order (each one's creation step runs as it is added): the resource
// loader, the panel manager (which opens the loading screen), the object pools, the sound
// manager, the timers and last GameMananger, whose start step goes on with Game_StartUp. A list
// filled with Register<T>() replaces that order. Then it withdraws its registration.

#include <functional>
#include <vector>

#include "core/hub/Command.h"

namespace qv {

class IFacade;

class StartupFrameWorkCommand : public Command {
public:
    using ManagerAdder = std::function<void(IFacade&)>;

    /// Managers to add instead of the built-in order, in list order; empty unless Register ran.
    static inline std::vector<ManagerAdder> managers;

    template <class T>
    static void Register() {
        managers.push_back([](IFacade& facade) { facade.AddManager<T>(); });
    }

    void Execute(IMessage& message) override;

private:
    void AddManagers();
};

}  // namespace qv
