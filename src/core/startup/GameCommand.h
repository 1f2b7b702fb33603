#pragma once
// GameCommand: switches the game fields. Game_Run (body: the field's name, "FreePortraitGame"
// or "LevelPortraitGame") hides every field and shows the named one, made once from the
// built-in folder "scene" on first use and reactivated afterwards; Game_Over hides every field.
// Fields are never destroyed, so every later game of a mode reuses its field.

#include <map>
#include <string>

#include "core/hub/Command.h"
#include "platform/scene/Object.h"

namespace qv {

class MiniGameController;

class GameCommand : public Command {
public:
    void Execute(IMessage& message) override;

    /// The controller made for a field name, or null (tests and diagnostics).
    MiniGameController* Field(const std::string& name) const;

private:
    void Run(const std::string& fieldName);
    void DeactivateAll();

    std::map<std::string, Ref<MiniGameController>> m_games;
};

}  // namespace qv
