// The level's supply: the tray offers the level's list in order, a lost block comes back
// first, a restart starts the list over, and the supply is over only when nothing is left.
#include "FieldTestKit.h"
#include "game/blocks/LevelBlockMaker.h"

namespace qv::test {
namespace {

// The supply gets its level only in SetLevel, so a test can shorten or alter the list of A to E
// before that call.
class LevelSupply : public FieldStand {
protected:
    void SetUp() override {
        FieldStand::SetUp();
        for (const char* name : {"A", "B", "C", "D", "E"}) common.push_back(MakeBlockTemplate(name, 1, 1));
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            BlockInfo entry;
            entry.block = name;
            level.fixation.push_back(entry);
        }
        supply = std::make_unique<LevelBlockMaker>(slots, common);
    }
    /// The template a slot's block was made from ("" when empty).
    std::string InSlot(int i) const {
        Node* slot = slots[static_cast<size_t>(i)];
        if (slot->ChildCount() == 0) return "";
        const std::string& name = slot->GetChild(0)->Name();
        // Block names are the template name, a dash and a running number, so "A-5" gives "A". A
        // name without a dash comes back whole.
        return name.substr(0, name.find('-'));
    }
    MoveBlock* BlockIn(int i) const {
        // The slot must hold a block; unlike InSlot this does not check for an empty one.
        return slots[static_cast<size_t>(i)]->GetChild(0)->GetComponentInChildren<MoveBlock>(true);
    }
    /// As an accepted release: the block leaves its slot for the pool and the slot is refilled.
    void Drop(int i) {
        MoveBlock* block = BlockIn(i);
        // Successive drops land at x = -4, -2, 0 and so on, so the 1 wide blocks do not pile up.
        block->Root()->SetPosition({-4.0f + 2.0f * static_cast<float>(dropped++), 3, 0});
        // Operation has to come first, since a Drop straight from the tray logs an error. The slot
        // is refilled only by the Maker call at the end.
        block->SetState(BlockState::Operation);
        block->SetState(BlockState::Drop);
        supply->Maker(false);
    }

    BlockTemplateList common;
    LevelInfo level;
    std::unique_ptr<LevelBlockMaker> supply;
    int dropped = 0;
};

// The tray takes A, B and C, leaving D and E. Dropping B brings D, and reporting B lost puts it at
// the head, so the list reads B, E. Dropping A then takes B and leaves E.
TEST_F(LevelSupply, TheTrayOffersTheListInOrderAndALostBlockComesBackFirst) {
    supply->SetLevel(level, {}, "tower");
    EXPECT_EQ(InSlot(0) + InSlot(1) + InSlot(2), "ABC");
    Drop(1);
    EXPECT_EQ(InSlot(1), "D") << "the freed slot gets the next entry";
    BlockInfo lost;
    lost.block = "B";
    Singleton<Facade>::Current().SendMessage(GameField::DestoryBlock, lost);
    EXPECT_EQ(supply->Fixations().front().block, "B");
    Drop(0);
    EXPECT_EQ(InSlot(0), "B") << "the lost block is offered again before E";
    EXPECT_EQ(supply->Fixations().front().block, "E");
}

TEST_F(LevelSupply, ARestartRefillsEverySlotFromTheHeadWithNewNames) {
    supply->SetLevel(level, {}, "tower");
    Drop(0);
    Drop(1);
    supply->Reset();
    EXPECT_EQ(InSlot(0) + InSlot(1) + InSlot(2), "ABC");
    EXPECT_EQ(slots[0]->ChildCount(), 1u) << "the old tray blocks are gone";
    // Numbers start at 0: the first tray used 0 to 2 and the two refills 3 and 4, so the restarted
    // A is 5.
    EXPECT_EQ(slots[0]->GetChild(0)->Name(), "A-5") << "names continue the running number";
}

TEST_F(LevelSupply, IsOverOnlyWhenNothingIsLeftAnywhere) {
    level.fixation.resize(1);
    supply->SetLevel(level, {}, "tower");
    EXPECT_FALSE(supply->Over());
    MoveBlock* last = BlockIn(0);
    // The handle is set by hand and outlasts the drop. List and tray are then empty, so it alone
    // keeps the supply from being over.
    MoveBlock::Shared().Moving = last;
    last->Root()->SetPosition({0, 3, 0});
    last->SetState(BlockState::Operation);
    last->SetState(BlockState::Drop);
    EXPECT_FALSE(supply->Over()) << "the last block is still being dragged";
    MoveBlock::Shared().Moving.Reset();
    EXPECT_TRUE(supply->Over());
}

TEST_F(LevelSupply, AnEntryWithoutATemplateIsLoggedAndSkipped) {
    level.fixation[1].block = "nonesuch";
    supply->SetLevel(level, {}, "tower");
    EXPECT_EQ(logs.Count("---------------------------------    nonesuch"), 1);
    // The unknown entry is used up without a retry: C still goes to slot 2, and the next pass
    // gives slot 1 the following entry, D.
    EXPECT_EQ(InSlot(0) + "|" + InSlot(1) + "|" + InSlot(2), "A||C") << "the slot waits for the next pass";
    supply->Maker(false);
    EXPECT_EQ(InSlot(1), "D");
}

TEST_F(LevelSupply, TheLevelsOwnTemplatesComeBeforeTheCommonOnes) {
    auto own = MakeBlockTemplate("A", 2, 1);
    // Both templates are named "A", so the width tells them apart: 2 for the level's own, 1 for
    // the common one. The null entry checks that a gap in the level's list is tolerated.
    supply->SetLevel(level, {own, nullptr}, "tower");
    EXPECT_FLOAT_EQ(slots[0]->GetChild(0)->Find("Move")->GetComponent<SpriteRenderer>()->DrawnSize().x, 2);
    EXPECT_EQ(BlockIn(0)->M_Info()->block, "A");
    EXPECT_FALSE(BlockIn(0)->Free());
}

}  // namespace
}  // namespace qv::test
