// A field template that lacks its parts, or a game without block templates, is logged and
// still runs: the field reports ready and nothing crashes.
#include "FieldTestKit.h"
#include "game/field/FreePortraitController.h"

namespace qv::test {
namespace {

TEST_F(FieldStand, AFieldWithoutItsPartsOrBlocksIsLoggedAndStillGetsReady) {
    int ready = 0;
    const auto delivery = DelMessageDelivery::Make(this, "ready", [&](IMessage&) { ++ready; });
    Singleton<Facade>::Current().RegisterListener(GameField::LoadGameFinish, delivery);
    Node* root = scene->CreateNode("FreePortraitGame");
    auto* field = root->AddComponent<FreePortraitController>();
    EXPECT_GE(logs.Count("MiniGameController.FindNodes: the field has no node \"Panel\""), 1);
    EXPECT_GE(logs.Count("no block templates under \"Blocks\""), 1);
    const size_t heardBefore = heard.size();
    Step(30);
    Singleton<Facade>::Current().SendMessage(GameField::RefreshHeight, 2.0f);
    Singleton<Facade>::Current().SendMessage(GameField::MakerBlock);
    Singleton<Facade>::Current().SendMessage(GameField::Gameover);
    Step(5);
    EXPECT_FALSE(field->first) << "the (empty) tile drawing finished";
    EXPECT_EQ(ready, 1) << "and the field reported ready";
    EXPECT_GE(heard.size(), heardBefore);
    EXPECT_EQ(logs.Count("---Execute---="), 0);
    Singleton<Facade>::Current().RemoveListener(GameField::LoadGameFinish, delivery);
}

}  // namespace
}  // namespace qv::test
