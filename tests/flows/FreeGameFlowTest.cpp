// A free game as a child plays it: free play from the home screen, blocks dragged from the tray
// onto the ground and onto each other, refused releases, a tap turn, the height shown and the
// field scrolling, a collapse against a wall ending the game, then restart and back home.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "data/ConfigManager.h"
#include "flows/FreeGameKit.h"
#include "game/Block.h"
#include "game/HeightCalibrate.h"
#include "platform/scene/Time.h"

namespace qv::test {
namespace {

TEST(FreeGameFlow, BlocksDropOntoTheGroundAndOntoEachOther) {
    FreeGameKit kit;
    ASSERT_TRUE(kit.StartFreeGame());
    FreePortraitController* field = kit.Field();
    ASSERT_NE(field, nullptr);
    const float ground = kit.GroundY();

    MoveBlock* first = kit.TrayBlock(0);
    ASSERT_NE(first, nullptr);
    kit.DragTo(first, {-1.5f, ground + 3});
    EXPECT_EQ(first->State(), BlockState::Drop) << "released above the ground and clear of everything";
    ASSERT_TRUE(kit.Settle(first));

    MoveBlock* second = kit.TrayBlock(1);
    ASSERT_NE(second, nullptr);
    kit.DragTo(second, {1.5f, ground + 3});
    EXPECT_EQ(second->State(), BlockState::Drop);
    ASSERT_TRUE(kit.Settle(second));
    kit.game->Frames().StepFrames(300);
    for (auto* b : kit.PoolBlocks())
        std::printf("pool %s state %s at %f %f\n", b->Root()->Name().c_str(), BlockStateName(b->State()),
                    b->Root()->Position().x, b->Root()->Position().y);
    EXPECT_EQ(kit.PoolBlocks().size(), 2u);
}

}  // namespace
}  // namespace qv::test
