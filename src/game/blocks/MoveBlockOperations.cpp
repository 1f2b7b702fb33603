// MoveBlock, operations: the start and end of a drag and what a release is allowed, the tap
// turn, and the small setters the field and the gestures use.
#include <exception>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "game/blocks/Block.h"
#include "game/blocks/MoveBlock.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"

namespace qv {

void MoveBlock::StartMove() {
    // The body stays where it is while only the copy follows the finger, so a refused release can
    // return to it.
    if (m_Rigidbody) m_Rigidbody->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    SetActive(true);
    SetRigidbody();
    // Counts the gestures in progress, drag and rotation together.
    ++m_operation;
    SetState(BlockState::Operation);
    if (GuideMove) Send(GameField::Guide_Drop);
    // Overlaps noted while the block was lying started no warning, so it starts here.
    if (Count() > 0 && !m_blinking) StartBlinking();
}

void MoveBlock::EndMove() {
    if (m_Rigidbody) m_Rigidbody->SetConstraints(RigidbodyConstraints2D::None);
    --m_operation;
    // With a rotation still running the count goes from 2 to 1 and nothing is judged yet;
    // whichever gesture ends last judges the release.
    if (m_operation == 0) EndOperation();
}

void MoveBlock::StartRotate() { ++m_operation; }

void MoveBlock::EndRotate() {
    --m_operation;
    if (m_operation == 0) EndOperation();
}

// Judges the release by the place of the touch area: Drop if it is allowed, otherwise Error, which
// picks the way back from the current state.
void MoveBlock::EndOperation() {
    SetRigidbody();
    if (Shared().Moving == this) Shared().Moving.Reset();
    const Vec3 touch = GetNode()->Position();
    if (Free()) {
        // Only free blocks have a side limit: with screenX at 5.5, a release at x = 5.6 is
        // refused.
        isOutScreenRec = touch.x > screenX || touch.x < -screenX;
        if (touch.y > Shared().Y && Count() == 0 && !isOutScreenRec) {
            SetState(BlockState::Drop);
            return;
        }
    } else if (Count() == 0 && touch.y > Shared().Y) {
        SetState(BlockState::Drop);
        return;
    }
    SendSound("block_error");
    SetState(BlockState::Error);
}

void MoveBlock::Rotate(int degrees) {
    if (state != BlockState::Prop) return;
    Node* root = Root();
    // Turns the root, so body and copy turn together; the next drag stores the new angle.
    root->SetLocalRotation(root->LocalRotation() + static_cast<float>(degrees));
    SendSound("block_turn");
    if (GuideRotate && Shared().GuideRotateBlock == this) {
        Shared().GuideRotateBlock.Reset();
        GuideRotate = false;
        Send(GameField::Guide_RotateEnd);
        // Stored so that Initialize does not give this lesson again in the same level.
        Application::Current()->GetPrefs().SetFloat(id + "rotate", 1);
    }
}

void MoveBlock::SetActive(bool active) {
    // Only the sprites are switched, not their nodes, so the touch area below the copy goes on
    // working while hidden.
    if (m_Sprite) m_Sprite->SetEnabled(active);
    if (Node* mask = m_Mask.Get())
        if (auto* sprite = mask->GetComponent<SpriteRenderer>()) sprite->SetEnabled(active);
}

void MoveBlock::SetFreeze(bool free) {
    if (m_Rigidbody)
        m_Rigidbody->SetConstraints(free ? RigidbodyConstraints2D::None : RigidbodyConstraints2D::FreezeRotation);
}

void MoveBlock::SetColor(Color c) {
    if (m_Sprite) m_Sprite->SetColor(c);
}

// Changes only the transparency and keeps the colour the sprite has now.
void MoveBlock::SetColor(float alpha) {
    if (!m_Sprite) return;
    Color c = m_Sprite->GetColor();
    c.a = alpha;
    m_Sprite->SetColor(c);
}

// Two names under "Block" and one under "Wall" give 3; a list emptied by exits adds 0.
int MoveBlock::Count() const {
    int n = 0;
    for (const auto& [key, names] : m_Colliders) n += static_cast<int>(names.size());
    return n;
}

bool MoveBlock::CheckDestory() const {
    if (GetNode()->Position().y < Shared().Y) return true;
    const auto wall = m_Colliders.find("Wall");
    // The key stays after the last wall contact ends, so finding it is not enough and the list
    // must hold a name.
    return wall != m_Colliders.end() && !wall->second.empty();
}

void MoveBlock::Execute(IMessage& message) {
    try {
        // A move lesson ends on whichever registered message comes first, and is stored as done so
        // that it is not given again.
        if (GuideMove) {
            Application::Current()->GetPrefs().SetFloat(id + "move", 1);
            GuideMove = false;
            Shared().GuideMoveBlock.Reset();
            return;
        }
        // A rotate lesson that is skipped ends too: its block would otherwise keep every other
        // block from being dragged, with no lesson on screen to say why.
        const bool lessonLeft = message.Name() == GameField::GuideSkip || message.Name() == GameField::GuideOver;
        if (GuideRotate && lessonLeft) {
            Application::Current()->GetPrefs().SetFloat(id + "rotate", 1);
            GuideRotate = false;
            if (Shared().GuideRotateBlock == this) Shared().GuideRotateBlock.Reset();
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("MoveBlock---Execute---=") + e.what());
    }
}

void MoveBlock::SendSound(const char* name) { APP().SendMessage(Global::Sound_Sfx, std::string(name)); }

void MoveBlock::Send(const std::string& message) { APP().SendMessage(message); }

}  // namespace qv
