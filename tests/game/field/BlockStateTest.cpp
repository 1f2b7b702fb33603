// The block state machine: each requested state from each state a block can be in, the tray
// sizing of a block, and where a free block's release is accepted.
#include <cmath>

#include "FieldTestKit.h"
#include "game/blocks/Block.h"
#include "game/blocks/BlockMove.h"

namespace qv::test {
namespace {

/// Brings a fresh tray block into `state` through the requests the game makes.
void Bring(MoveBlock* b, BlockState state) {
    using S = BlockState;
    // A fresh block already waits in Prop, so nothing is asked for it. Each early return below
    // stops at a state on the way: Drop goes through MoveProp and Movable through Drop. Skipping a
    // step would disturb the cases, since asking for Drop straight from Prop logs an error.
    if (state == S::Prop) return;
    b->SetState(S::Operation);
    if (state == S::MoveProp) return;
    b->SetState(S::Drop);
    if (state == S::Drop) return;
    b->SetState(S::Movable);
    if (state == S::Movable) return;
    // Fixed branches off from Movable, where the table accepts it without an error. Here it is
    // requested directly, with no second block lying on top.
    if (state == S::Fixed) {
        b->SetState(S::Fixed);
        return;
    }
    // The Operation request that gave MoveProp from the tray gives MoveBlock once the block has
    // been dropped. A target not handled above also ends here, so a new state needs its own
    // branch.
    b->SetState(S::Operation);  // MoveBlock
}

// One row: a block brought to `from` is asked for `request` and must end in `expected`. A logged
// request is not always a refused one: Prop + Drop logs its line and still ends in Drop.
struct Request {
    BlockState from;
    BlockState request;
    BlockState expected;
    const char* log;  ///< the line the request logs, or "" for none (and no error)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Request. Without it a failing row would be printed as raw bytes.
void PrintTo(const Request& r, std::ostream* os) {
    *os << BlockStateName(r.from) << " + " << BlockStateName(r.request);
}

class BlockStateRequests : public FieldStand, public ::testing::WithParamInterface<Request> {};

TEST_P(BlockStateRequests, EndInTheStateTheMachineGivesAndLogImpossibleOnes) {
    const Request& r = GetParam();
    MoveBlock* block = TrayBlock();
    ASSERT_NE(block, nullptr);
    // Above the ground and clear of everything, so nothing but the request decides.
    block->Root()->SetPosition({0, 4, 0});
    Bring(block, r.from);
    ASSERT_EQ(block->State(), r.from);
    // Taken after Bring, so only errors caused by the request under test count against a row with
    // an empty log.
    const int before = logs.CountOfType(LogType::Error);
    block->SetState(r.request);
    EXPECT_EQ(block->State(), r.expected);
    // This count has no baseline, unlike the error count, so the line must not have been logged
    // during Bring either.
    if (*r.log) EXPECT_EQ(logs.Count(r.log), 1) << r.log;
    else EXPECT_EQ(logs.CountOfType(LogType::Error), before);
}

using S = BlockState;
// Error undoes a drag towards where it began: MoveProp falls back to Prop and MoveBlock to
// Movable. Only the first of these logs a line. On a block that is not being dragged, as in Prop +
// Error, the state stays and a line is logged.
INSTANTIATE_TEST_SUITE_P(Table, BlockStateRequests,
                         ::testing::Values(Request{S::Prop, S::Operation, S::MoveProp, ""},
                                           Request{S::MoveProp, S::Drop, S::Drop, ""},
                                           Request{S::MoveProp, S::Error, S::Prop, "---- BlockState.MoveProp"},
                                           Request{S::Drop, S::Movable, S::Movable, ""},
                                           Request{S::Drop, S::Operation, S::MoveBlock, ""},
                                           Request{S::Movable, S::Fixed, S::Fixed, ""},
                                           Request{S::Fixed, S::Movable, S::Movable, ""},
                                           Request{S::Movable, S::Operation, S::MoveBlock, ""},
                                           Request{S::MoveBlock, S::Drop, S::Drop, ""},
                                           Request{S::MoveBlock, S::Error, S::Movable, ""},
                                           Request{S::Prop, S::Drop, S::Drop, "------------------Prop"},
                                           Request{S::Fixed, S::Operation, S::Fixed, "------------------1Fixed"},
                                           Request{S::Prop, S::Error, S::Prop, "------------------3Prop"},
                                           Request{S::Movable, S::MovePropError, S::Movable, "-----------------4Movable"}));

// The handover is complete as soon as Drop is requested: the checks before StepUntil run without a
// frame being stepped. The body's tag is "Drop" only during the fall, and the first contact both
// restores it to "Block" and empties the shared Droping handle.
TEST_F(FieldStand, ADropFromTheTrayJoinsThePoolFallsAndFreesItsSlot) {
    MoveBlock* block = TrayBlock();
    block->Root()->SetPosition({0, 4, 0});
    Bring(block, BlockState::Drop);
    EXPECT_EQ(block->Root()->Parent(), pool);
    EXPECT_EQ(MoveBlock::Shared().Droping.Get(), block);
    EXPECT_EQ(block->GetBlock()->GetNode()->Tag(), "Drop");
    EXPECT_EQ(block->Root()->Tag(), "Block");
    EXPECT_FLOAT_EQ(block->Root()->GetComponent<Rigidbody2D>()->GravityScale(), 1);
    EXPECT_EQ(HeardCount(GameField::MakerBlock), 1);
    EXPECT_EQ(HeardCount(Global::Sound_Sfx + ":block_drop"), 1);
    EXPECT_TRUE(BlockMaker::SlotEmpty(slots[0]));
    ASSERT_TRUE(harness.StepUntil([&] { return block->State() == BlockState::Movable; }, 300))
        << "the first contact ends the fall";
    EXPECT_FALSE(MoveBlock::Shared().Droping);
    EXPECT_EQ(block->GetBlock()->GetNode()->Tag(), "Block");
}

// Lower is 2 x 1 and comes to rest with its top near y = 1. Upper starts at y = 2.6, so its bottom
// is at 2.1 and it falls about 1.1 before touching. Contact then decides the state of the lower
// block, not of the upper one.
TEST_F(FieldStand, ABlockLyingOnAnotherFixesItUntilItLeaves) {
    MoveBlock* lower = TrayBlock(2, 1);
    lower->Root()->SetPosition({0, 1, 0});
    Bring(lower, BlockState::Drop);
    ASSERT_TRUE(harness.StepUntil([&] { return lower->State() == BlockState::Movable; }, 300));
    // Made through the existing maker and slot 1, because a second TrayBlock call would replace
    // the maker and use slot 0 again.
    MoveBlock* upper = maker->CreateBlock(*templates.back(), slots[1], nullptr);
    upper->Root()->SetPosition({0, 2.6f, 0});
    Bring(upper, BlockState::Drop);
    ASSERT_TRUE(harness.StepUntil([&] { return lower->State() == BlockState::Fixed; }, 300));
    EXPECT_FALSE(lower->GetMove()->Enabled());
    EXPECT_EQ(lower->GetMove()->DragFingerIndex(), -1);
    EXPECT_EQ(upper->State(), BlockState::Movable) << "the ground beside or below never fixes a block";
    // Moving the body to x = 6 puts upper at about 5 to 7, clear of lower at -1 to 1. Losing that
    // contact is what must free the lower block; no state is requested.
    upper->Root()->GetComponent<Rigidbody2D>()->SetPosition({6, 1});
    ASSERT_TRUE(harness.StepUntil([&] { return lower->State() == BlockState::Movable; }, 300));
    EXPECT_TRUE(lower->GetMove()->Enabled());
}

TEST_F(FieldStand, AReleasedBlockNeverPassesThroughAThinBlockBelowIt) {
    // A thin plank lying on the ground, and small cubes released high above it, one by one.
    MoveBlock* plank = TrayBlock(4, 0.1f);
    // The plank is only 0.1 thick. A cube's speed grows with its drop height, so the fall from 16
    // covers the most distance in one physics step and is the likeliest to skip the plank.
    plank->Root()->SetPosition({0, 0.2f, 0});
    Bring(plank, BlockState::Drop);
    ASSERT_TRUE(harness.StepUntil([&] { return plank->State() == BlockState::Movable; }, 300));
    templates.push_back(MakeBlockTemplate("cube", 0.3f, 0.3f));
    auto cubes = Maker({templates.back()});
    for (float height : {4.0f, 9.0f, 16.0f}) {
        SCOPED_TRACE(height);
        MoveBlock* cube = cubes->CreateBlock(*templates.back(), slots[1], nullptr);
        cube->Root()->SetPosition({0.5f, height, 0});
        Bring(cube, BlockState::Drop);
        // Waits for leaving Drop rather than for one particular state, then the 30 extra frames
        // give a cube that sinks through time to end up below the plank's centre.
        ASSERT_TRUE(harness.StepUntil([&] { return cube->State() != BlockState::Drop; }, 600));
        harness.StepFrames(30);
        EXPECT_GT(cube->Root()->Position().y, plank->Root()->Position().y) << "it lies on the plank";
        // Clears the landing spot at x = 0.5 for the next cube. Heights 4, 9 and 16 give x = -4,
        // -1.5 and 2, so the 0.3 wide cubes do not share a column and each one meets the plank
        // itself.
        cube->Root()->GetComponent<Rigidbody2D>()->SetPosition({-6.0f + height * 0.5f, 1});
        harness.StepFrames(20);
    }
}

// One row: the block's unscaled size, the tray scale expected for it and the factors expected for
// its touch box.
struct TraySize {
    Vec2 size;
    float drawerScale;
    Vec3 touch;
};

class TraySizing : public FieldStand, public ::testing::WithParamInterface<TraySize> {};

TEST_P(TraySizing, BlocksFitTheTrayAndStayEasyToTouch) {
    const TraySize& t = GetParam();
    MoveBlock* block = TrayBlock(t.size.x, t.size.y);
    EXPECT_FLOAT_EQ(block->m_DrawerScale, t.drawerScale);
    EXPECT_NEAR(block->m_DrawerBoxScale.x, t.touch.x, 1e-5);
    EXPECT_NEAR(block->m_DrawerBoxScale.y, t.touch.y, 1e-5);
    EXPECT_NEAR(block->Root()->LocalScale().x, t.drawerScale, 1e-5) << "at m_Adapter 1";
}

// A 3 x 1 block at 0.5 is drawn 1.5 x 0.5, and its touch factor 2.4 brings the thin side to 1.2. A
// 0.5 x 0.25 block at 2.5 is drawn 1.25 x 0.625, and 1.92 again gives 1.2. The axes are not
// mirrored: 1 x 3 gets a factor of 3 on x where 3 x 1 gets 2.4 on y.
INSTANTIATE_TEST_SUITE_P(Table, TraySizing,
                         // Small blocks grow to 1.25 on their longer side, so a finger finds them.
                         ::testing::Values(TraySize{{3, 1}, 0.5f, {1, 2.4f, 1}}, TraySize{{1, 1}, 1.25f, {1.2f, 1, 1}},
                                           TraySize{{0.5f, 0.25f}, 2.5f, {1.2f, 1.92f, 1}},
                                           TraySize{{3, 3}, 0.5f, {1, 1, 1}}, TraySize{{1, 3}, 0.5f, {3, 1, 1}},
                                           TraySize{{1.5f, 1.5f}, 1, {1, 1, 1}}));

struct Release {
    const char* what;
    Vec2 at;
    bool accepted;
};

class FreeRelease : public FieldStand, public ::testing::WithParamInterface<Release> {};

TEST_P(FreeRelease, IsAcceptedOnlyAboveTheGroundAndWithin5Point5Units) {
    const Release& r = GetParam();
    MoveBlock* block = TrayBlock(0.5f, 0.5f);
    // The test stands in for the finger handling and marks the block as dragged itself. EndMove
    // has to empty this handle whether the release is accepted or not.
    MoveBlock::Shared().Moving = block;
    block->StartMove();
    block->GetNode()->Parent()->SetPosition({r.at.x, r.at.y, 0});
    block->EndMove();
    // A refused release takes the block from MoveProp back to Prop and plays one error sound; an
    // accepted one is silent in that respect.
    EXPECT_EQ(block->State(), r.accepted ? BlockState::Drop : BlockState::Prop) << r.what;
    EXPECT_EQ(HeardCount(Global::Sound_Sfx + ":block_error"), r.accepted ? 0 : 1);
    EXPECT_FALSE(MoveBlock::Shared().Moving);
}

// The rows bracket each limit: 5.4 and 5.6 around 5.5, and -0.2 and 0.2 around the ground at 0. At
// y = 0.2 the bottom of the 0.5 high block is already below the ground, so the position decides
// and not the lower edge.
INSTANTIATE_TEST_SUITE_P(Table, FreeRelease,
                         ::testing::Values(Release{"at x 5.4", {5.4f, 3}, true}, Release{"at x 5.6", {5.6f, 3}, false},
                                           Release{"at x -5.6", {-5.6f, 3}, false},
                                           Release{"below the ground", {0, -0.2f}, false},
                                           Release{"above the ground", {0, 0.2f}, true}));

TEST_F(FieldStand, ATapTurnsOnlyATrayBlockAndFourTurnsComeBackRound) {
    MoveBlock* block = TrayBlock();
    for (int i = 0; i < 4; ++i) block->Rotate(-90);
    // Four turns of -90 may add up to -360 or wrap to 0, and fmod brings both to 0.
    EXPECT_NEAR(std::fmod(block->Root()->LocalRotation(), 360.0f), 0, 1e-4);
    EXPECT_EQ(HeardCount(Global::Sound_Sfx + ":block_turn"), 4);
    block->Root()->SetPosition({0, 4, 0});
    Bring(block, BlockState::Movable);
    // Landing can tilt the block slightly, so the refused turn is compared with the angle just
    // read and not with 0. The sound count staying at 4 shows that the refusal is also silent.
    const float lying = block->Root()->LocalRotation();
    block->Rotate(-90);
    EXPECT_FLOAT_EQ(block->Root()->LocalRotation(), lying);
    EXPECT_EQ(HeardCount(Global::Sound_Sfx + ":block_turn"), 4);
}

// The wall stands at x = 20, far from the blocks at -4, -1 and 2, so a block reaches it only when
// the test moves its body there. It is a trigger and pushes nothing.
TEST_F(FieldStand, TheWallRuleSendsOneGameoverPerNewerBlockAndRemovesTheBlock) {
    Node* wall = scene->CreateNode("Wall");
    wall->SetTag("Wall");
    wall->SetPosition({20, 5, 0});
    auto* box = wall->AddComponent<BoxCollider2D>();
    box->SetSize({1, 10});
    box->SetIsTrigger(true);
    std::vector<MoveBlock*> placed;
    templates.push_back(MakeBlockTemplate("box", 1, 1));
    // One maker produces all three blocks, so they have a common order of creation for the rule to
    // count by.
    maker = Maker({templates.back()});
    for (int i = 0; i < 3; ++i) {
        MoveBlock* b = maker->CreateBlock(*templates.back(), slots[static_cast<size_t>(i)], nullptr);
        b->Root()->SetPosition({-4.0f + 3.0f * static_cast<float>(i), 0.6f, 0});
        Bring(b, BlockState::Drop);
        placed.push_back(b);
    }
    Step(30);
    // The oldest reaches the wall: two blocks came after it.
    placed[0]->Root()->GetComponent<Rigidbody2D>()->SetPosition({20, 1});
    Step(3);
    EXPECT_EQ(HeardCount(GameField::Gameover), 2);
    EXPECT_EQ(placed[0]->State(), BlockState::NULL_);
    // The newest reaching the wall is only removed.
    placed[2]->Root()->GetComponent<Rigidbody2D>()->SetPosition({20, 3});
    Step(3);
    EXPECT_EQ(HeardCount(GameField::Gameover), 2);
    EXPECT_EQ(placed[2]->State(), BlockState::NULL_);
    // The state is NULL_ within three frames, but the nodes leave the pool later. After this wait
    // only placed[1] remains there, so the other two pointers must not be used any more.
    Step(120);  // 1.4 s of game time and the removal is done
    EXPECT_EQ(pool->ChildCount(), 1u);
}

TEST_F(FieldStand, ABlockWhosePartsAreGoneLetsGoOfThemInsteadOfReachingFreedMemory) {
    MoveBlock* block = TrayBlock();
    block->Root()->SetPosition({0, 4, 0});
    Bring(block, BlockState::Drop);
    Node* body = block->GetBlock()->GetNode();
    // Only the body is destroyed; the block's root lives on. The step lets the destruction take
    // effect before the handle is read.
    scene->Destroy(body);
    Step();
    EXPECT_EQ(block->GetBlock(), nullptr) << "the handle to the body reads empty once it is freed";
    // The requests and the colour change would normally reach the body, so getting through them
    // and five more frames is the actual test.
    block->SetState(BlockState::Movable);
    block->SetColor(Color{1, 0, 0, 1});
    Step(5);
    EXPECT_EQ(block->State(), BlockState::Movable);
}

TEST_F(FieldStand, TheRunningStateIsTheIdleOneUntilAFieldPlaysAndAgainWhenItStops) {
    // Play makes Shared() return this very local object, so Release has to come before it goes out
    // of scope. The pool set in SetUp belongs to the idle state, which is why the block here stays
    // in the tray.
    FieldState own;
    own.m_Adapter = 3;
    FieldState::Play(own);
    EXPECT_EQ(&MoveBlock::Shared(), &own);
    MoveBlock* block = TrayBlock();
    // A 1 x 1 block has a drawer scale of 1.25, so with m_Adapter 3 it is drawn at 3.75.
    EXPECT_FLOAT_EQ(block->Root()->LocalScale().x, 3 * block->m_DrawerScale) << "a block takes the playing field's scale";
    own.Moving = block;
    own.NewGame();
    EXPECT_FALSE(own.Moving) << "a new game starts with nothing dragged";
    FieldState::Release(own);
    EXPECT_NE(&MoveBlock::Shared(), &own);
}

}  // namespace
}  // namespace qv::test
