/*
 * Each test runs on its own scene, but the message hub and the shared block state are global, so
 * they are reset before the nodes are built and the shared state is pointed at them. A test then
 * makes a block through TrayBlock or a maker, drives it by state requests or by position, and
 * steps frames to let physics answer. Messages the blocks send come back through Record as text
 * that HeardCount compares. A derived stand has to run this SetUp before its own, since the scene
 * pointer is null until then.
 */
#pragma once
// A bare headless stand for the block code: ground at y = 0, a pool, three tray slots and a
// free block maker over small templates made here, so each case knows every block's size.
// The hub starts clean and a listener records what the blocks say.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/hub/DelMessageDelivery.h"
#include "core/hub/Facade.h"
#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "core/hub/Singleton.h"
#include "game/GameComponents.h"
#include "game/SolidGround.h"
#include "game/blocks/BlockMaker.h"
#include "game/blocks/MoveBlock.h"
#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "platform/PlatformComponents.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace qv::test {

/// A block template of the game's node structure with a w x h body.
inline std::shared_ptr<Node> MakeBlockTemplate(const std::string& name, float w, float h) {
    // The root carries the rigid body, "Block" the solid collider and picture, and "Move" a second
    // picture with the touch box below it. The tests look parts up by these names, so they have to
    // stay.
    auto root = std::make_shared<Node>(name);
    root->AddComponent<Rigidbody2D>()->SetUseAutoMass(true);
    auto body = std::make_unique<Node>("Block");
    body->AddComponent<BoxCollider2D>()->SetSize({w, h});
    auto* bodySprite = body->AddComponent<SpriteRenderer>();
    bodySprite->m_DrawMode = SpriteDrawMode::Sliced;
    bodySprite->SetSize({w, h});
    auto move = std::make_unique<Node>("Move");
    auto* copy = move->AddComponent<SpriteRenderer>();
    copy->m_DrawMode = SpriteDrawMode::Sliced;
    copy->SetSize({w, h});
    auto finger = std::make_unique<Node>("Finger");
    auto* touch = finger->AddComponent<BoxCollider2D>();
    // The touch box is 0.1 wider than the body on each side, so a 1 x 1 block gets 1.2 x 1.2. As a
    // trigger it does not hold other blocks off.
    touch->SetSize({w + 0.2f, h + 0.2f});
    touch->SetIsTrigger(true);
    // Children are attached from the inside out, because `move` is empty once its ownership has
    // passed to the root.
    move->AddChild(std::move(finger));
    root->AddChild(std::move(body));
    root->AddChild(std::move(move));
    return root;
}

class FieldStand : public ::testing::Test {
protected:
    void SetUp() override {
        Facade::ResetForTests();
        RegisterPlatformComponents();
        RegisterGameComponents();
        FieldState::Idle();
        scene = &harness.GetScene();
        PhysicsWorld::Of(*scene);
        AddSolidGround(*scene);
        surface = scene->CreateNode("Level");
        pool = scene->CreateNode("Pools");
        // The slots lie at x = -3, 0 and 3, below the ground, so waiting blocks are out of the way
        // of falling ones.
        for (int i = 0; i < 3; ++i) {
            Node* slot = scene->CreateNode("Pos" + std::to_string(i));
            slot->SetPosition({-3.0f + 3.0f * static_cast<float>(i), -3, 0});
            slots.push_back(slot);
        }
        // With no field playing, Shared() is the idle state, which outlives the scene. Its
        // pointers must be set anew for each test, and m_Adapter 1 leaves a tray block's scale
        // equal to its drawer scale.
        MoveBlock::Shared().m_Pool = pool;
        MoveBlock::Shared().m_Point0 = surface;
        MoveBlock::Shared().Y = 0;
        MoveBlock::Shared().m_Adapter = 1;
        for (const std::string& name : Names())
            Singleton<Facade>::Current().RegisterListener(name, Recorder());
    }

    void TearDown() override {
        // The recorder is bound to this fixture, so it must leave the hub before the fixture is
        // destroyed. Sharing Names() with SetUp keeps both lists the same.
        for (const std::string& name : Names())
            Singleton<Facade>::Current().RemoveListener(name, Recorder());
        FieldState::Idle();
    }

    static std::vector<std::string> Names() {
        return {Global::Sound_Sfx, GameField::MakerBlock, GameField::Gameover, GameField::RefreshHeight,
                GameField::DestoryBlock};
    }

    DelMessageDelivery Recorder() { return DelMessageDelivery::Bind(this, &FieldStand::Record); }
    // A string or float body is appended after a colon, so a height of 1.5 becomes the name plus
    // ":1.500000". Other body types, such as a BlockInfo, leave only the name.
    void Record(IMessage& m) {
        std::string body;
        if (const auto* text = m.BodyAs<std::string>()) body = *text;
        if (const auto* number = m.BodyAs<float>()) body = std::to_string(*number);
        heard.push_back(m.Name() + (body.empty() ? "" : ":" + body));
    }
    // Compares whole entries: a bare name does not match a message that was recorded with a body.
    int HeardCount(const std::string& entry) const {
        int n = 0;
        for (const auto& h : heard) n += (h == entry);
        return n;
    }

    /// A free maker over the given templates, its slots the stand's.
    std::unique_ptr<FreeBlockMaker> Maker(const BlockTemplateList& templates) {
        return std::make_unique<FreeBlockMaker>(slots, templates);
    }

    /// One block of w x h waiting in slot 0.
    MoveBlock* TrayBlock(float w = 1, float h = 1) {
        // Each call replaces the maker and uses slot 0, so a test that needs several blocks at
        // once calls CreateBlock for the others.
        templates.push_back(MakeBlockTemplate("box", w, h));
        maker = Maker({templates.back()});
        return maker->CreateBlock(*templates.back(), slots[0], nullptr);
    }

    void Step(int frames = 1) { harness.StepFrames(frames); }

    // Members are destroyed in reverse order, so the maker and templates go before the harness
    // that owns the scene. The raw node pointers below are only borrowed from that scene.
    TestHarness harness;
    LogCapture logs;
    Scene* scene = nullptr;
    Node* surface = nullptr;
    Node* pool = nullptr;
    std::vector<Node*> slots;
    BlockTemplateList templates;
    std::unique_ptr<FreeBlockMaker> maker;
    std::vector<std::string> heard;
};

}  // namespace qv::test
