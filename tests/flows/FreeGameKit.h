#pragma once
// A free game played through the real game: a returning player taps free play on the home
// screen, and the kit drags tray blocks with injected pointer drags, the way a finger would.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "flows/FlowSupport.h"
#include "game/blocks/Block.h"
#include "game/blocks/BlockLanding.h"
#include "game/blocks/BlockMove.h"
#include "game/blocks/MoveBlock.h"
#include "game/field/FreePortraitController.h"
#include "harness/GameHarness.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace qv::test {

class FreeGameKit {
public:
    /// The messages a free game says, with the sound effects among them.
    static std::vector<std::string> Heard() {
        return {GameField::LoadGameFinish, GameField::Gameover, GameField::MakerBlock, GameField::RefreshHeight,
                Global::Sound_Sfx, Global::Open_UIPanel, GameField::BlockClick, GameField::Restart};
    }

    FreeGameKit() {
        GameBootOptions options;
        options.beforeBoot = [this](const std::filesystem::path&) {
            SaveReturningPlayer(Gender::Girl);
            log = std::make_unique<MessageLog>(Heard());
        };
        game = std::make_unique<GameHarness>(options);
    }

    /// From the home screen into a ready free field with the in-game panel over it (the
    /// game-loading screen covers the field until then); false when it never gets there.
    bool StartFreeGame() {
        if (!game->StepUntilShowing("UIHome")) return false;
        if (!game->TapWidget("UIHome", "btn_freemode/btn")) return false;
        if (!game->Frames().StepUntil([&] { return Count(GameField::LoadGameFinish) > 0; }, GameHarness::kPatience))
            return false;
        return game->StepUntilShowing("UIGamePortrait") && !game->Showing("UILoadGame");
    }

    FreePortraitController* Field() const {
        for (const auto& root : game->Frames().GetScene().Roots())
            if (root->Name() == "FreePortraitGame") return root->GetComponent<FreePortraitController>();
        return nullptr;
    }

    /// The block waiting in tray slot `i`, or null.
    MoveBlock* TrayBlock(int i) const {
        FreePortraitController* field = Field();
        Node* slot = field ? field->m_BlockPos[static_cast<size_t>(i)].Get() : nullptr;
        if (!slot || slot->ChildCount() == 0) return nullptr;
        return slot->GetChild(0)->GetComponentInChildren<MoveBlock>(true);
    }

    /// Puts a unit cube in tray slot `i` in place of the block waiting there (as if the
    /// supply had offered one), for towers that must stand.
    MoveBlock* CubeInTray(int i) {
        FreePortraitController* field = Field();
        if (!field) return nullptr;
        const Node* cube = nullptr;
        for (const auto& t : field->commonBlocks)
            if (t && t->Name() == "square1") cube = t.get();
        Node* slot = field->m_BlockPos[static_cast<size_t>(i)].Get();
        if (!cube || !slot) return nullptr;
        while (slot->ChildCount() > 0) game->Frames().GetScene().DestroyImmediate(slot->GetChild(0));
        return field->maker->CreateBlock(*cube, slot, nullptr);
    }

    std::vector<MoveBlock*> PoolBlocks() const {
        std::vector<MoveBlock*> out;
        Node* pool = Field() ? Field()->m_Pool.Get() : nullptr;
        if (!pool) return out;
        for (const auto& child : pool->Children())
            if (!child->IsBeingDestroyed())
                if (auto* b = child->GetComponentInChildren<MoveBlock>(true)) out.push_back(b);
        return out;
    }

    static Vec2 Screen(Vec3 world) {
        const Vec3 s = Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    /// Drags `block` so that its touch area is released at world point `to`: down on the
    /// block, a few moves to start the drag, then moves to where the finger must be for the
    /// held block to sit at `to`, and up.
    void DragTo(MoveBlock* block, Vec2 to, int frames = 12) {
        TestHarness& f = game->Frames();
        const Vec2 from = Screen(block->GetNode()->Position());
        f.PointerDown(from);
        f.StepFrames(1);
        f.PointerMove(from + Vec2{0, 20});
        f.StepFrames(1);
        const Vec3 held = block->GetMove()->OffsetY();
        const Vec2 finger = Screen({to.x - held.x, to.y - held.y, 0});
        const Vec2 start = from + Vec2{0, 20};
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            f.PointerMove(start + (finger - start) * t);
            f.StepFrames(1);
        }
        f.PointerUp(finger);
        f.StepFrames(2);
    }

    /// A tap on a block's touch area.
    void TapBlock(MoveBlock* block) {
        const Vec2 at = Screen(block->GetNode()->Position());
        game->Frames().Tap(at.x, at.y);
        game->Frames().StepFrames(1);
    }

    /// Steps until `block` has settled in the field (Movable or Fixed) and its landing squash
    /// has played, so its picture is drawn at its own size again.
    bool Settle(MoveBlock* block, int frames = 600) {
        return game->Frames().StepUntil(
            [&] {
                const bool lying = block->State() == BlockState::Movable || block->State() == BlockState::Fixed;
                const auto* squash = block->GetBlock() ? block->GetBlock()->GetComponent<LandingSquash>() : nullptr;
                return lying && !(squash && squash->Playing());
            },
            frames);
    }

    /// Tray blocks 0 and 1 dropped on the ground well apart (left, then right), each settled
    /// before the next; false when one does not settle.
    bool PlaceTwoApart(MoveBlock*& older, MoveBlock*& newer) {
        const float ground = GroundY();
        older = TrayBlock(0);
        DragTo(older, {-1.5f, ground + 3});
        if (!Settle(older)) return false;
        newer = TrayBlock(1);
        DragTo(newer, {2.0f, ground + 3});
        return Settle(newer);
    }

    int Count(const std::string& name, const std::string& body = {}) const {
        int n = 0;
        for (const auto& e : log->Entries())
            if (e.name == name && (body.empty() || e.body == body)) ++n;
        return n;
    }

    float GroundY() const { return MoveBlock::Shared().m_Point0 ? MoveBlock::Shared().m_Point0->Position().y : 0; }

    std::unique_ptr<MessageLog> log;
    std::unique_ptr<GameHarness> game;
};

}  // namespace qv::test
