/*
 * Translates drag and finger-up gestures into StartMove, EndMove and Rotate calls on the parent
 * MoveBlock. BeginDrag decides whether a block may be held, using the shared field state so that
 * one block at a time is moved; after that OnDrag follows only the finger stored in
 * dragFingerIndex, where -1 means no drag. Refused tray blocks answer with a wiggle.
 */
#include "game/blocks/BlockMove.h"

#include "core/hub/Facade.h"
#include "core/hub/GameField.h"
#include "core/hub/Singleton.h"
#include "game/blocks/MoveBlock.h"
#include "platform/anim/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"

namespace qv {

void BlockMove::Awake() { m_block = GetNode()->GetComponentInParent<MoveBlock>(); }

void BlockMove::SetActive(bool active) {
    SetEnabled(active);
    if (!active) dragFingerIndex = -1;
}

Vec3 BlockMove::GetWorldPos(Vec2 screen) {
    Camera* camera = Camera::Main();
    if (!camera) return {screen.x, screen.y, 0};
    const Ray ray = camera->ScreenPointToRay(screen);
    if (ray.direction.z == 0) return {ray.origin.x, ray.origin.y, 0};
    // Steps along the ray until z is 0: from origin z -10 with direction z 1 the factor is -10, so
    // ten directions are added. A ray parallel to the plane was handled above.
    return ray.origin - ray.direction * (ray.origin.z / ray.direction.z);
}

void BlockMove::OnDrag(const DragGesture& gesture) {
    MoveBlock* block = m_block.Get();
    if (!Enabled() || !block) return;
    if (MoveBlock::Shared().countdown) {
        // The countdown or a collapse runs: a tray block the child reaches for says "not now".
        if (gesture.phase == GesturePhase::Started && gesture.Selection() == GetNode() &&
            block->State() == BlockState::Prop)
            Wiggle(*block->Root());
        return;
    }
    if (gesture.phase == GesturePhase::Started) {
        BeginDrag(gesture);
        return;
    }
    // Updates and endings from a finger other than the one that holds the block are ignored.
    if (gesture.FingerIndex() != dragFingerIndex || dragFingerIndex == -1) return;
    if (gesture.phase == GesturePhase::Updated) {
        if (Node* move = GetNode()->Parent()) move->SetPosition(GetWorldPos(gesture.position) + offsetY);
    } else {
        // Cleared before EndMove, so the block no longer counts as held while its release is
        // handled. Any phase besides Started and Updated ends the drag.
        dragFingerIndex = -1;
        block->EndMove();
    }
}

void BlockMove::Wiggle(Node& root) {
    constexpr float kSeconds = 0.35f;
    constexpr float kStrength = 0.12f;
    // A second shake would take its size from the middle of the first, so a running tween is left
    // alone.
    if (tween::Count(root) > 0) return;
    const Vec3 size = root.LocalScale();
    tween::ShakeScale(root, kSeconds, {size.x * kStrength, size.y * kStrength, 0}, 14, 0, true).SetUnscaled();
}

void BlockMove::BeginDrag(const DragGesture& gesture) {
    MoveBlock* block = m_block.Get();
    if (!block || gesture.Selection() != GetNode()) return;
    MoveBlock* falling = MoveBlock::Shared().Droping.Get();
    if (falling && falling != block) {
        // Not now: a tray block wiggles while it waits for the falling one to land (a placed
        // block keeps still: its body's size is the tower's).
        if (block->State() == BlockState::Prop) Wiggle(*block->Root());
        return;
    }
    MoveBlock* guide = MoveBlock::Shared().GuideMoveBlock.Get();
    if (guide && guide != block) return;
    if (MoveBlock::Shared().GuideRotateBlock) return;
    // The block claims Moving only after the refusals above, so a refused drag does not lock out
    // the others.
    if (!MoveBlock::Shared().Moving) MoveBlock::Shared().Moving = block;
    else if (MoveBlock::Shared().Moving.Get() != block) return;

    // A wiggle still shaking ends at the block's own size before the block is held.
    if (block->State() == BlockState::Prop) tween::Kill(*block->Root(), true);
    // Another finger starting on a block already held takes over the drag without a second
    // StartMove.
    if (dragFingerIndex == -1) block->StartMove();
    dragFingerIndex = gesture.FingerIndex();
    block->Root()->SetAsLastSibling();
    time = Time::timeAsDouble();

    float h = 0;
    if (Node* move = GetNode()->Parent())
        if (auto* sprite = move->GetComponent<SpriteRenderer>()) h = sprite->WorldBounds().size.y;
    const float s = GetNode()->LossyScale().y;
    // Half the sprite's height times the touch area's scale, plus one unit: height 2 at scale 1
    // lifts the block by 2. Without a sprite only the one unit remains.
    offsetY = Vec3{0, h * s * 0.5f, 0} + Vec3{0, 1, 0};
}

void BlockMove::OnFingerUp(const FingerUpEvent&) {
    MoveBlock* block = m_block.Get();
    if (MoveBlock::Shared().countdown || !block) return;
    MoveBlock* guide = MoveBlock::Shared().GuideRotateBlock.Get();
    if (guide && guide != block) return;
    // A finger lifted while a drag is still recorded is not a tap and must not turn the block.
    if (dragFingerIndex != -1) return;
    Singleton<Facade>::Current().SendMessage(GameField::BlockClick);
    block->Rotate(-90);
}

}  // namespace qv
