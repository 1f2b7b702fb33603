#pragma once
// LevelPortraitController: the level field. The player rebuilds a building from the level's
// own list of blocks: its outline lies on the ground as a grid of sensor cells (Area), its
// picture sits in the top-left corner, its title above the top line. When the tower stands
// above 98 % of the target height with nothing moving for 3 s, a 4 s countdown runs; then the
// build is judged (LevelJudging.h) and the result, with a picture of the tower, goes to the
// level result screen through the configuration cache. Running out of blocks below the target
// fails at once: the failure's record is taken then, and the field stays in view for the
// collapse (MiniGameController::kCollapseSeconds) before the result opens; a build judged a
// failure opens its result at once.
//
// Times are game seconds (the field runs at time scale 2).
//
// Sections: steps | hooks | judging | state

#include <memory>
#include <vector>

#include "game/field/LevelJudging.h"
#include "game/field/MiniGameController.h"
#include "game/levels/LaunchParameters.h"

namespace qv {

class Area;
class Camera;
class SkeletonGraphic;
class Sprite;
struct OverParameters;

class LevelPortraitController : public MiniGameController {
public:
    /// Seconds the tower must stand still above the threshold before the countdown.
    static constexpr float kStillSeconds = 3;
    /// Seconds the countdown runs before the judging.
    static constexpr float kCountdownSeconds = 4;
    /// Fraction of the target height that counts as reached.
    static constexpr float kReached = 0.98f;
    /// Game seconds after the start before anything is judged.
    static constexpr float kWarmUp = 2;

    // ---- steps --------------------------------------------------------------------------------
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Execute(IMessage& message) override;

    // ---- hooks --------------------------------------------------------------------------------
    void Initialize() override;
    void InitCanvas() override;
    void SliderPanel(float high, float height, float distance) override;
    void GameOver() override;

    // ---- judging ------------------------------------------------------------------------------
    /// The cells of the outline as they are covered now.
    CellCount CountCells() const;
    /// Frames the capture camera from the ground up to `h` world units above it.
    void SetCamera(float h);
    /// A picture of the tower through the capture camera; null when none can be made.
    std::shared_ptr<Sprite> GetCapture();

    // ---- state (read by the in-game screens and tests) ----------------------------------------
    Ref<Text> m_Title;
    Ref<SpriteRenderer> m_Figure;
    Ref<SpriteRenderer> m_Icon;
    Ref<Node> m_LineImg;
    std::shared_ptr<LaunchParameters> parameters;
    Ref<Camera> m_Camera;
    int valid = 0;
    std::vector<Ref<Area>> areas;
    Ref<SkeletonGraphic> countdown;
    int startFlag = 0;
    bool check = false;
    bool gameEnd = false;
    float waitCountDownTime = 0;
    int stateFlag = 0;
    float startTime = 0;

    /// The level's package has been applied (or found missing) for this game.
    bool LevelLoaded() const { return m_loaded; }
    /// The result this field judged last (the result screen replaces the cache entry by a share
    /// record as it opens, so this is where the judged record stays readable).
    const std::shared_ptr<OverParameters>& LastResult() const { return m_lastResult; }

private:
    /// Back to building: the counters of one game, cleared by the enabled step and by Restart.
    void ClearCounters();
    void LoadLevel();
    void FitIcon();
    void OnLevelLoaded(const std::vector<std::shared_ptr<Node>>& objects);
    void PlaceOutline(const Node& outline);
    void StartCountdown();
    void ShowCountdown(bool shown);
    void checkEnd();
    void checkResult();
    void FreezeAll();
    void ShakeHeight();
    void StartBlinking();
    Routine Blinking();
    /// Stores the result record and opens the result screen.
    void Publish(bool success, int stars, float coverage);
    /// Stores the result record (with the tower's picture) as the game stands now.
    void Record(bool success, int stars, float coverage);
    void OpenResult();
    void DestroyOutline();
    int PoolCount() const;
    float TargetHeight() const;
    int ReportsToTrust() const;

    /// Counts the loads asked for, so a package arriving for an earlier game is ignored.
    int m_loadTicket = 0;
    bool m_loaded = false;
    /// Height reports since the last block was dragged or fell.
    int m_reportsSinceStill = 0;
    /// Reports needed before the height counts (see ReportsToTrust).
    int m_reportsNeeded = 1;
    RoutineHandle m_blinking;
    std::shared_ptr<OverParameters> m_lastResult;
    Color m_heightColor{1, 1, 1, 1};
    bool m_heightColorKnown = false;
};

}  // namespace qv
