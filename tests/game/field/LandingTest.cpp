// A block's landing: one squash, one dust puff and one "tok" as loud as the impact, only at the
// first touch after a drop; the squash is drawn only, the body and its collider never change.
#include <cmath>

#include "FieldTestKit.h"
#include "data/SoundManager.h"
#include "game/blocks/Block.h"
#include "game/blocks/BlockLanding.h"
#include "game/field/LandingDust.h"

namespace qv::test {
namespace {

class LandingStand : public FieldStand {
protected:
    void SetUp() override {
        FieldStand::SetUp();
        dust = scene->CreateNode("Dust")->AddComponent<LandingDust>();
        auto& hub = Singleton<Facade>::Current();
        hub.RegisterListener(GameField::BlockLanded, Listen());
        hub.RegisterListener(Global::Sound_Sfx, Listen());
    }
    void TearDown() override {
        auto& hub = Singleton<Facade>::Current();
        hub.RemoveListener(GameField::BlockLanded, Listen());
        hub.RemoveListener(Global::Sound_Sfx, Listen());
        FieldStand::TearDown();
    }
    DelMessageDelivery Listen() { return DelMessageDelivery::Bind(this, &LandingStand::Heard); }
    void Heard(IMessage& m) {
        if (m.Name() == GameField::BlockLanded) ++landings;
        if (const auto* effect = m.BodyAs<SoundEffect>(); effect && effect->name == "block_collision")
            toks.push_back(effect->volume);
    }

    /// A tray block let go with its bottom `height` above the ground; steps until it lands.
    MoveBlock* DropFrom(float height) {
        MoveBlock* block = TrayBlock();
        block->SetState(BlockState::Operation);
        block->GetNode()->Parent()->SetPosition({0, height + 0.5f, 0});
        block->SetState(BlockState::Drop);
        EXPECT_TRUE(harness.StepUntil([&] { return block->State() != BlockState::Drop; }, 600));
        return block;
    }
    static LandingSquash* Squash(MoveBlock* block) { return block->GetBlock()->GetComponent<LandingSquash>(); }
    static SpriteRenderer* Picture(MoveBlock* block) { return block->GetBlock()->GetComponent<SpriteRenderer>(); }

    LandingDust* dust = nullptr;
    int landings = 0;
    std::vector<float> toks;
};

TEST_F(LandingStand, ALandingSquashesAndPuffsOnceNotWhileHeldNorOnLaterTouches) {
    MoveBlock* block = TrayBlock();
    // Held over the ground, even touching it: no landing.
    block->SetState(BlockState::Operation);
    block->GetNode()->Parent()->SetPosition({0, 0.4f, 0});
    Step(10);
    EXPECT_EQ(landings, 0) << "a held block has not landed";
    EXPECT_EQ(dust->Playing(), 0);

    block->GetNode()->Parent()->SetPosition({0, 3, 0});
    block->SetState(BlockState::Drop);
    ASSERT_TRUE(harness.StepUntil([&] { return landings > 0; }, 600));
    EXPECT_EQ(block->State(), BlockState::Movable);
    EXPECT_TRUE(Squash(block)->Playing());
    EXPECT_EQ(dust->Playing(), LandingDust::kPuffsPerLanding);
    // Resting, bouncing a little, being touched again: still the one landing.
    Step(120);
    EXPECT_EQ(landings, 1);
    EXPECT_FALSE(Squash(block)->Playing());
    EXPECT_EQ(dust->Playing(), 0) << "the puffs faded";
    EXPECT_FALSE(Picture(block)->HasDrawTransform()) << "the picture is whole again";

    // Picked up and dropped again: a new landing.
    block->SetState(BlockState::Operation);
    block->GetNode()->Parent()->SetPosition({0, 2.5f, 0});
    block->SetState(BlockState::Drop);
    ASSERT_TRUE(harness.StepUntil([&] { return landings > 1; }, 600));
    Step(60);
    EXPECT_EQ(landings, 2);
}

TEST_F(LandingStand, TheSquashIsDrawnOnlyTheBodyAndItsColliderStay) {
    MoveBlock* block = DropFrom(2);
    Picture(block)->SetSprite(Sprite::Placeholder());  // a picture with bounds to measure
    Step(120);  // at rest
    Node* body = block->GetBlock()->GetNode();
    auto* box = body->GetComponent<BoxCollider2D>();
    const Vec2 size = box->Size(), offset = box->Offset();
    const Vec3 at = body->Position(), scale = body->LocalScale();
    const Bounds rest = Picture(block)->WorldBounds();
    Squash(block)->Play(0.1f);
    float flattest = rest.size.y;
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        const Bounds drawn = Picture(block)->WorldBounds();
        flattest = std::min(flattest, drawn.size.y);
        EXPECT_NEAR(drawn.Min().y, rest.Min().y, 1e-4f) << "it squashes onto its bottom";
        EXPECT_EQ(box->Size(), size);
        EXPECT_EQ(box->Offset(), offset);
        EXPECT_EQ(body->LocalScale(), scale);
        EXPECT_NEAR(body->Position().x, at.x, 1e-5f);
        EXPECT_NEAR(body->Position().y, at.y, 1e-5f);
    }
    EXPECT_LT(flattest, rest.size.y * 0.93f) << "the picture was squashed";
    EXPECT_FALSE(Squash(block)->Playing());
    EXPECT_NEAR(Picture(block)->WorldBounds().size.y, rest.size.y, 1e-5f);
}

TEST_F(LandingStand, ASquashAndItsPuffsLeaveTheScenesTreeAsItWas) {
    // Switching nodes or components on and off makes every cache of the tree be gathered again
    // (the canvases, the physics' stay calls): a landing's juice only moves and tints.
    MoveBlock* block = DropFrom(2);
    Step(120);  // at rest, the first landing's juice over
    const uint64_t before = scene->HierarchyStamp();
    Squash(block)->Play(0.1f);
    dust->Puff({0, 0}, 1, 5);
    Step();
    EXPECT_TRUE(Squash(block)->Playing());
    EXPECT_EQ(dust->Playing(), LandingDust::kPuffsPerLanding);
    Step(60);
    EXPECT_FALSE(Squash(block)->Playing());
    EXPECT_EQ(dust->Playing(), 0);
    EXPECT_EQ(scene->HierarchyStamp(), before);
    for (const auto& puff : dust->GetNode()->Children())
        EXPECT_EQ(puff->GetComponent<SpriteRenderer>()->GetColor().a, 0) << "an idle puff is not seen";
}

TEST_F(LandingStand, AHarderLandingIsHeardLouder) {
    DropFrom(0.3f);
    ASSERT_FALSE(toks.empty());
    const float soft = toks.front();
    toks.clear();
    Step(60);
    toks.clear();
    DropFrom(6);
    ASSERT_FALSE(toks.empty());
    const float hard = toks.front();
    EXPECT_LT(soft, hard);
    EXPECT_LE(hard, 1.0f) << "no louder than a plain effect";
}

TEST(LandingVolume, RisesWithTheImpactFromQuietToTheEffectVolume) {
    struct Case {
        float speed;
        float least, most;
    };
    // Speeds in world units a second: a block set down gently, dropped from a block's height,
    // from half the field, from the top of the field and faster.
    const Case cases[] = {{0, 0.3f, 0.3f}, {1, 0.3f, 0.3f}, {3, 0.35f, 0.6f},
                          {6, 0.6f, 0.8f}, {10, 1, 1}, {25, 1, 1}};
    float previous = 0, previousDepth = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        const float volume = LandingVolume(c.speed);
        EXPECT_GE(volume, c.least);
        EXPECT_LE(volume, c.most);
        EXPECT_GE(volume, previous) << "never quieter for a harder impact";
        const float depth = LandingSquashDepth(c.speed);
        EXPECT_GE(depth, previousDepth);
        EXPECT_LE(depth, 0.15f) << "a small squash";
        previous = volume;
        previousDepth = depth;
    }
    EXPECT_FLOAT_EQ(LandingVolume(std::nanf("")), LandingVolume(0)) << "a broken speed is heard softly";
    EXPECT_FLOAT_EQ(LandingVolume(-6), LandingVolume(6));
}

}  // namespace
}  // namespace qv::test
