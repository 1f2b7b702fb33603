// UIGame, the lessons: the move lesson (drag a block up into the field, see it settle, look at
// the picture of the building, place the block again, restart) and the rotate lesson (tap a
// block to turn it), over the GuideMask that leaves one element reachable at a time.
//
// Move lesson steps:  1 drag the highlighted block  -> 2 it is held -> 3 it has settled (a
// 3 s wait) -> 4 tap the picture button -> 7 place the block again -> the restart button; the
// lesson ends by restart (GuideOver) or by the skip button (GuideSkip) at any step.
//
// Every step can be finished from every state a child can reach: a refused release goes back to
// step 1; a block picked up again during the wait starts the wait again; ending a lesson stops its wait, so nothing of it comes back later. A guided block lost off the
// field takes the overlay with it (the other blocks can be played) until the block comes back
// to the tray as a new guided block, where its lesson starts again.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/hub/GameField.h"
#include "data/LocalizationManager.h"
#include "game/blocks/BlockState.h"
#include "game/blocks/MoveBlock.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/UIGame.h"
#include "screens/tutorial/GuideMask.h"
#include "screens/tutorial/HudHelpers.h"

namespace qv {
namespace {

using hud::SetShown;
using hud::Shown;

/// The highlight is this much larger than the block.
constexpr float kHighlightScale = 1.4f;
/// How strongly the highlight glows around the block.
constexpr float kGlowAlpha = 0.4f;
/// Seconds of game time the lesson lets a settled block be admired.
constexpr float kSettleWait = 3.0f;

Vec2 ToScreen(Vec3 world) {
    const Camera* camera = Camera::Main();
    if (!camera) return {world.x, world.y};
    const Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool Alive(const MoveBlock* block) { return block && block->State() != BlockState::NULL_; }

}  // namespace

MoveBlock* UIGame::FindGuideBlock(bool move) const {
    const Scene* scene = GetScene();
    if (!scene) return nullptr;
    for (Node* node : scene->FindAllWithTag("Move")) {
        auto* block = node->GetComponent<MoveBlock>();
        if (!Alive(block)) continue;
        if (move ? block->GuideMove : (block->GuideRotate && !block->GuideMove)) return block;
    }
    return nullptr;
}

void UIGame::StartTutorials() {
    // What a lesson of the last game left on screen goes first.
    EndTutorial();
    guideB = false;
    const Scene* scene = GetScene();
    if (!scene) return;
    for (Node* node : scene->FindAllWithTag("Move")) {
        auto* block = node->GetComponent<MoveBlock>();
        if (!Alive(block)) continue;
        if (block->GuideMove) {
            HighlightBlock(block);
            SetMove();
        } else if (block->GuideRotate) {
            HighlightBlock(block);
            RotateGuidStart();
        }
    }
}

void UIGame::OnTutorialMessage(const std::string& name) {
    if (name == GameField::Guide_Move) {
        // A guided block that came to the tray during the game (one lost off the field comes
        // back new) is highlighted first.
        if (!Alive(go ? go->GetComponent<MoveBlock>() : nullptr))
            if (MoveBlock* block = FindGuideBlock(true)) HighlightBlock(block);
        SetMove();
    } else if (name == GameField::Guide_Drop) {
        SetDrop();
    } else if (name == GameField::Guide_Droping) {
        SetShown(MarkDrop.Get(), false);
        SetShown(MarkHead.Get(), false);
    } else if (name == GameField::Guide_Movable) {
        SetMovable();
    } else if (name == GameField::Guide_RotateStart) {
        if (!Alive(go ? go->GetComponent<MoveBlock>() : nullptr))
            if (MoveBlock* block = FindGuideBlock(false)) HighlightBlock(block);
        RotateGuidStart();
    } else if (name == GameField::Guide_RotateEnd) {
        RotateGuidEnd();
    }
}

void UIGame::HighlightBlock(MoveBlock* block) {
    go = block ? block->GetNode() : nullptr;
    if (!PlaceHighlight()) return;
    SetShown(BlockHighlight->GetNode(), true);
    PlayMask(BlockHighlight->GetRectTransform());
}

bool UIGame::PlaceHighlight() {
    Node* touch = go.Get();
    UiImage* image = BlockHighlight.Get();
    if (!touch || !image) return false;
    Node* copy = touch->Parent();
    auto* sprite = copy ? copy->GetComponent<SpriteRenderer>() : nullptr;
    Node* node = image->GetNode();
    RectTransform* rect = image->GetRectTransform();
    if (!rect) return false;
    // The block as the child sees it: its sprite's size on screen, its turn, its centre.
    const Vec3 centre = copy ? copy->Position() : touch->Position();
    Vec2 size{150, 150};
    if (sprite) {
        if (const Sprite* s = sprite->GetSprite()) image->SetSprite(s->Name());
        // A glow in the block's own colour around it (not the red of a blink that may be
        // running); the block itself shows through.
        auto* block = touch->GetComponent<MoveBlock>();
        Color glow = block ? block->self : sprite->GetColor();
        glow.a = kGlowAlpha;
        image->SetColor(glow);
        const Vec2 drawn = sprite->DrawnSize();
        const Vec3 scale = copy->LossyScale();
        const Vec2 origin = ToScreen(centre);
        const float pixelsPerUnit = (ToScreen(centre + Vec3{1, 0, 0}) - origin).x;
        Vec2 world{std::abs(drawn.x * scale.x), std::abs(drawn.y * scale.y)};
        // The hole holds the whole touch area too (in the tray it is larger than a thin block),
        // so every touch that would reach the block passes.
        if (const auto* box = touch->GetComponent<BoxCollider2D>()) {
            const Vec3 t = touch->LossyScale();
            world = {std::max(world.x, std::abs(box->Size().x * t.x)), std::max(world.y, std::abs(box->Size().y * t.y))};
        }
        size = world * pixelsPerUnit;
    }
    const float canvasScale = node->Parent() ? node->Parent()->LossyScale().x : 1.0f;
    rect->SetSizeDelta(size / (canvasScale > 0 ? canvasScale : 1.0f));
    node->SetLocalScale({kHighlightScale, kHighlightScale, 1});
    node->SetLocalRotation(copy ? copy->Rotation() : 0);
    const Vec2 at = ToScreen(centre);
    node->SetPosition({at.x, at.y, node->Position().z});
    return true;
}

void UIGame::PlayMask(RectTransform* target) {
    if (MarkMask) MarkMask->Play(target);
    else SetShown(Mark.Get(), target != nullptr);
}

void UIGame::ShowGuide(int index, const char* key) {
    for (int i = 0; i < 2; ++i) SetShown(Guides[static_cast<size_t>(i)].Get(), i == index);
    if (Text* text = GuideTexts[static_cast<size_t>(index)].Get())
        text->SetText(hud::WithLineBreaks(LocalizationManager::Current().Get(key)));
}

void UIGame::PlaceAt(Node* node, Vec2 screen) {
    if (node) node->SetPosition({screen.x, screen.y, node->Position().z});
}

Rect UIGame::HoleOnScreen() const {
    if (MarkTargetArea)
        if (const RectTransform* area = RectTransform::Of(MarkTargetArea.Get())) return area->ScreenRect();
    return {};
}

void UIGame::PointAtButton() {
    // Below the button, its finger on the button's lower edge: the buttons sit at the top
    // corners, where a hand beside them would leave the screen.
    Node* hand = MarkHead.Get();
    const RectTransform* rect = hand ? RectTransform::Of(hand) : nullptr;
    if (!rect) return;
    const Rect hole = HoleOnScreen();
    const Rect own = rect->ScreenRect();
    PlaceAt(hand, {hole.Center().x + own.width * 0.25f, hole.y - own.height * 0.35f});
}

RectTransform* UIGame::RectOf(Button* button) const { return button ? RectTransform::Of(button->GetNode()) : nullptr; }

void UIGame::SetMove() {
    // A wait of an earlier round (the block was picked up again, or lost) ends here.
    if (tipCor.IsValid()) StopRoutine(tipCor);
    tipCor = {};
    guideB = true;
    if (go && !Shown(Mark.Get()) && PlaceHighlight()) {
        SetShown(BlockHighlight->GetNode(), true);
        PlayMask(BlockHighlight->GetRectTransform());
    }
    ShowBlockStep("tip1", 1);
}

void UIGame::SetDrop() {
    if (step == 1) {
        SetShown(MarkDefault.Get(), false);
        SetShown(MarkDrop.Get(), true);
        ShowGuide(0, "tip2");
        step = 2;
    } else if (step == 7) {
        SetShown(MarkDefault.Get(), false);
        SetShown(MarkHead.Get(), false);
        SetShown(Guides[0].Get(), false);
    }
}

void UIGame::SetMovable() {
    if (step <= 3) {
        ShowGuide(0, "tip3");
        // Picked up and set down again during the wait: the wait starts again.
        if (tipCor.IsValid()) StopRoutine(tipCor);
        tipCor = StartRoutine(ShowTip());
        step = 3;
    } else if (step == 7) {
        ChooseRestart();
    }
}

Routine UIGame::ShowTip() {
    co_await Seconds{kSettleWait};
    SetShown(Guides[0].Get(), false);
    if (BlockHighlight) SetShown(BlockHighlight->GetNode(), false);
    PlayMask(RectOf(btn_tip.Get()));
    ShowGuide(1, "tip4");
    step = 4;
    SetShown(MarkHead.Get(), true);
    PointAtButton();
}

void UIGame::ContinueTutorialAfterTips() {
    tipCor = {};
    SetShown(Mark.Get(), true);
    if (PlaceHighlight()) {
        SetShown(BlockHighlight->GetNode(), true);
        PlayMask(BlockHighlight->GetRectTransform());
    }
    ShowBlockStep("tip7", 7);
    LateUpdate();
}

void UIGame::ShowBlockStep(const char* tip, int newStep) {
    if (MarkSkip) SetShown(MarkSkip->GetNode(), true);
    SetShown(MarkHead.Get(), true);
    SetShown(MarkDefault.Get(), true);
    SetShown(MarkDrop.Get(), false);
    ShowGuide(0, tip);
    step = newStep;
}

void UIGame::ChooseRestart() {
    go = nullptr;
    if (BlockHighlight) SetShown(BlockHighlight->GetNode(), false);
    SetShown(MarkDefault.Get(), false);
    PlayMask(RectOf(btn_refresh.Get()));
    ShowGuide(1, "tip5");
    SetShown(MarkHead.Get(), true);
    PointAtButton();
    if (MarkSkip) SetShown(MarkSkip->GetNode(), true);
}

void UIGame::RotateGuidStart() {
    if (go && !Shown(Mark.Get()) && PlaceHighlight()) {
        SetShown(BlockHighlight->GetNode(), true);
        PlayMask(BlockHighlight->GetRectTransform());
    }
    // A child who does not want to tap can leave the lesson, as in the move lesson.
    if (MarkSkip) SetShown(MarkSkip->GetNode(), true);
    ShowGuide(0, "tip8");
    SetShown(MarkHead.Get(), true);
    SetShown(MarkRotate.Get(), true);
    LateUpdate();
}

void UIGame::RotateGuidEnd() { EndTutorial(); }

void UIGame::EndTutorial() {
    if (tipCor.IsValid()) StopRoutine(tipCor);
    tipCor = {};
    go = nullptr;
    // A new lesson starts at its first step; a step left over would keep the hole still.
    step = 0;
    for (Node* node : {MarkHead.Get(), MarkDrop.Get(), MarkDefault.Get(), MarkRotate.Get(), Guides[0].Get(),
                       Guides[1].Get()})
        SetShown(node, false);
    if (BlockHighlight) SetShown(BlockHighlight->GetNode(), false);
    if (MarkSkip) SetShown(MarkSkip->GetNode(), false);
    if (MarkMask) MarkMask->Close();
    else SetShown(Mark.Get(), false);
}

void UIGame::LateUpdate() {
    if (go && !Alive(go->GetComponent<MoveBlock>())) {
        // The guided block was lost off the field: the overlay goes, so the child can play on;
        // the block comes back to the tray later and its lesson starts again on it.
        EndTutorial();
        guideB = false;
        return;
    }
    if (step >= 4 && step <= 6) {
        if (step == 4 && Shown(Tips.Get())) SetShown(Mark.Get(), false);
        return;
    }
    if (!go || !Shown(Mark.Get())) return;
    if (!Alive(go->GetComponent<MoveBlock>()) || !PlaceHighlight()) return;
    PlayMask(BlockHighlight->GetRectTransform());
    const Rect hole = HoleOnScreen();
    // The hand's finger rests on the block, right of its centre, the hand below it (the tray
    // is at the screen's bottom edge); the "here" sign sits on top of the block.
    const Rect hand = MarkHead ? RectTransform::Of(MarkHead.Get())->ScreenRect() : Rect{};
    const Vec2 corner{hole.Center().x + hole.width * 0.2f + hand.width * 0.25f, hole.Center().y - hand.height * 0.35f};
    const float markH = MarkDefault ? RectTransform::Of(MarkDefault.Get())->ScreenRect().height : 0;
    if (guideB && (step == 1 || step == 7)) PlaceAt(MarkDefault.Get(), {hole.Center().x, hole.YMax() + markH * 0.5f});
    if (guideB && step >= 1 && step <= 3) PlaceAt(MarkHead.Get(), corner);
    if (!guideB && Shown(MarkRotate.Get())) {
        // The turning sign above the block and the hand on its lower edge, so the block that
        // is to be tapped stays in sight.
        const float signH = RectTransform::Of(MarkRotate.Get())->ScreenRect().height;
        PlaceAt(MarkRotate.Get(), {hole.Center().x, hole.YMax() + signH * 0.5f});
        PlaceAt(MarkHead.Get(), {hole.Center().x + hole.width * 0.1f + hand.width * 0.25f,
                                 hole.Center().y - hand.height * 0.35f});
    }
    if (guideB && step == 7) PlaceAt(MarkHead.Get(), corner);
}

}  // namespace qv
