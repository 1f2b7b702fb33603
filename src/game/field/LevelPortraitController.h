#pragma once
// LevelPortraitController: the controller of the level field. For now it plays the shared field
// with the common blocks; the level's own blocks, its outline, countdown and judging join it
// with level mode.

#include "game/field/MiniGameController.h"

namespace qv {

class LevelPortraitController : public MiniGameController {
public:
    void Initialize() override;
    void OnEnable() override;
    void GameOver() override;
};

}  // namespace qv
