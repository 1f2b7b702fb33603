#pragma once
// MiniGameController: the controller on the root of a game field template ("FreePortraitGame",
// "LevelPortraitGame"). GameCommand finds a field by it. For now a field only reports, each time
// it is shown, that it is ready (LoadGameFinish), so the game-loading screen can move on; the
// field's layout, tray and blocks join it with the stacking game.

#include "core/hub/Base.h"

namespace qv {

class MiniGameController : public Base {
public:
    void OnEnable() override;
};

}  // namespace qv
