// The free tray filler: which templates it knows, how blocks are named, which slots it fills.
#include "FieldTestKit.h"

namespace qv::test {
namespace {

// Builds a tray filler from small templates, calls Maker(false) and reads the result from the
// children of the fixture's slots. A slot that has a child counts as taken, so a test must move
// the block away before another call can refill it. The running number in a block's name tells a
// kept block from a new one.
TEST_F(FieldStand, AMakerKnowsEachTemplateNameOnceAndTheLaterOneWins) {
    auto a = MakeBlockTemplate("A", 1, 1), b = MakeBlockTemplate("B", 1, 1), a2 = MakeBlockTemplate("A", 2, 1);
    auto made = Maker({a, b, a2});
    EXPECT_EQ(made->PrefabNames(), (std::vector<std::string>{"A", "B"}));
    made->Maker(false);
    for (Node* slot : slots) {
        ASSERT_EQ(slot->ChildCount(), 1u);
        Node* block = slot->GetChild(0);
        if (block->Name().rfind("A-", 0) == 0) {
            auto* sprite = block->Find("Move")->GetComponent<SpriteRenderer>();
            EXPECT_FLOAT_EQ(sprite->DrawnSize().x, 2) << "the later template of the name";
        }
    }
}

TEST_F(FieldStand, BlocksAreNamedFromTheirTemplateAndARunningNumber) {
    auto a = MakeBlockTemplate("A", 1, 1);
    auto made = Maker({a});
    made->Maker(false);
    EXPECT_EQ(slots[0]->GetChild(0)->Name(), "A-0");
    EXPECT_EQ(slots[1]->GetChild(0)->Name(), "A-1");
    EXPECT_EQ(slots[2]->GetChild(0)->Name(), "A-2");
    // One sound per block made, not one per call.
    EXPECT_EQ(HeardCount(Global::Sound_Sfx + ":block_refresh"), 3);
}

TEST_F(FieldStand, OnlyEmptySlotsAreFilledAndAFreeSupplyNeverEnds) {
    auto made = Maker({MakeBlockTemplate("A", 1, 1)});
    made->Maker(false);
    Node* middle = slots[1]->GetChild(0);
    middle->SetParent(pool);  // as a dropped block leaves its slot
    made->Maker(false);
    EXPECT_EQ(slots[0]->GetChild(0)->Name(), "A-0");
    // Numbering goes on from the first call's 0 to 2, so the refill is A-3 and its neighbours keep
    // their blocks and names.
    EXPECT_EQ(slots[1]->GetChild(0)->Name(), "A-3");
    EXPECT_EQ(slots[2]->GetChild(0)->Name(), "A-2");
    made->Reset();
    EXPECT_EQ(slots[1]->GetChild(0)->Name(), "A-3") << "a restart keeps the free tray";
    EXPECT_FALSE(made->Over());
}

TEST_F(FieldStand, WithoutTemplatesNothingIsMade) {
    // With no template to pick from, the call must still return normally and leave the slots
    // empty.
    auto made = Maker({});
    made->Maker(false);
    for (Node* slot : slots) EXPECT_EQ(slot->ChildCount(), 0u);
}

TEST_F(FieldStand, AFreeBlockTakesOneOfTheFreeColours) {
    MoveBlock* block = TrayBlock();
    const auto& colours = MoveBlock::FreeColors();
    EXPECT_NE(std::find(colours.begin(), colours.end(), block->self), colours.end());
    // The choice must also reach the drawn copy; setting self without painting the sprite would
    // pass the check above.
    EXPECT_EQ(block->Root()->Find("Move")->GetComponent<SpriteRenderer>()->GetColor(), block->self);
}

}  // namespace
}  // namespace qv::test
