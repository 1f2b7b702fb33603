#pragma once
// FreePortraitController: free mode. An endless supply of random common blocks (the
// foundation cube left out); the tower is measured as it grows; the game ends when the tower
// collapses against a side wall, and the result (blocks, seconds, metres, the player's name and
// gender) goes to the free-mode result screen through the configuration cache.

#include "data/records/GameData.h"
#include "game/field/MiniGameController.h"

namespace qv {

class FreePortraitController : public MiniGameController {
public:
    void Initialize() override;
    void OnEnable() override;
    void GameOver() override;
    /// Base, then: passing the player's best height for the first time in a game chimes and
    /// makes the marker sparkle.
    void SetSliderPos(float y, float text) override;
    /// Base, then the best height to beat is read again for the next game.
    void ResetController() override;

    /// The best height of the player's saved free games (0 without any).
    static float BestSavedHeight();

    /// The result of a game that has just ended, as the result screen receives it.
    LeaderParameters Result(int blocks, double seconds) const;

protected:
    bool LeavesOutFoundation() const override { return true; }

private:
    float m_best = 0;
    bool m_passedBest = false;
};

}  // namespace qv
