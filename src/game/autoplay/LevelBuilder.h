#pragma once
// LevelBuilder: an automatic player that rebuilds levels through the real touch path, for
// people to watch (`quorvel --autoplay ID|all`) and for the tests. For each level it leaves the
// launch record, opens the game-loading screen and runs the level field, as the start dialog
// does; then, block by block of the level's reference build (BuildPlan.h), it finds the block in
// the tray, taps it to turn it where the build is turned, drags it over its place, lifts it until
// it is clear of everything (a release touching something is refused), lets go, waits until it
// has settled and a moment more, as a child would. After the last block it waits for the
// countdown and the judging and notes the result record; then the next level.
//
// Everything goes through injected pointer input (platform Input), so the builder exercises the
// gestures, the block machine, the tray, the probe, the countdown and the judging as played.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/hub/Base.h"
#include "core/hub/DelMessageDelivery.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace qv {

class LevelPortraitController;
class MoveBlock;
class Node;
struct OverParameters;
struct PlannedBlock;

struct BuilderRun {
    std::string id;
    int index = 0;
    /// Blocks the level is built of, and its target height in metres.
    int blocks = 0;
    float target = 0;
    /// Blocks the builder placed.
    int placed = 0;
    /// The countdown started (CoundDown_Start was heard for this level).
    bool countdown = false;
    /// The result screen was asked for ("UIPortraitResult").
    bool resultOpened = false;
    /// The result record; null when the level was never judged. Only the latest judged run's
    /// record holds the picture of the tower; earlier runs keep a copy without it.
    std::shared_ptr<OverParameters> result;
    int Stars() const;
};

class LevelBuilder : public Base {
public:
    /// The levels to build, in order; an entry "all" stands for every level of the list. A
    /// level may come more than once (played again in the same session).
    std::vector<std::string> levels;
    /// Blocks of the reference build (0-based, in play order) the builder leaves out: a build
    /// left unfinished.
    std::vector<size_t> leaveOut;
    /// Plays as a child who has seen the lessons (their flags are written first); false plays
    /// the level as a new child would meet it, one who leaves a lesson by its skip button when
    /// it waits for another block than the one to place.
    bool lessonsSeen = true;
    /// Game seconds to wait after a block has settled.
    float pause = 0.5f;
    /// Called once every level is done.
    std::function<void(const std::vector<BuilderRun>&)> onDone;

    const std::vector<BuilderRun>& Runs() const { return m_runs; }
    bool Done() const { return m_done; }

    void Start() override;
    void OnDestroy() override;

    /// The levels of a comma-separated list such as "great_wall,all", in order (empty entries
    /// left out).
    static std::vector<std::string> ParseLevels(const std::string& list);
    /// One log line of a run: id, blocks, target height, stars.
    static std::string Describe(const BuilderRun& run);

private:
    Routine Play();
    Routine BuildLevel(size_t index);
    Routine PlaceBlock(const PlannedBlock& planned);
    Routine Tap(Vec2 at);
    bool StartLevel(BuilderRun& run);
    LevelPortraitController* Field() const;
    /// A lesson holds the other blocks: one waits, and `block` is not its block.
    static bool LessonWaitsForAnother(const MoveBlock* block);
    /// The in-game panel's lesson skip button while it shows; null otherwise.
    const Node* LessonSkipButton() const;
    MoveBlock* TrayBlockFor(const PlannedBlock& planned) const;
    Vec3 TargetOf(const PlannedBlock& planned) const;
    static float NudgeFor(const std::vector<PlannedBlock>& plan, size_t index);
    void Heard(IMessage& message);
    /// Drops the pictures of every run but the current one.
    void KeepOnlyLatestPicture();
    DelMessageDelivery Listener();
    void Finish();

    std::vector<BuilderRun> m_runs;
    BuilderRun* m_current = nullptr;
    /// The block set down for each planned block of the level being built.
    std::vector<Ref<MoveBlock>> m_placed;
    size_t m_placing = 0;
    bool m_done = false;
    bool m_listening = false;
};

}  // namespace qv
