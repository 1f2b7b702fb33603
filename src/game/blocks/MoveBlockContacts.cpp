// MoveBlock, second half: what the touch area overlaps, the red blinking that warns of a bad
// place, the fall check of every physics step, and the removal of a lost block.
#include "game/blocks/MoveBlock.h"

#include <algorithm>

#include "core/hub/GameField.h"
#include "game/blocks/Block.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace qv {

// Decides whether an overlap counts, and under which key and name. Enter and exit both use it, so
// a name is erased from the list it was put in.
bool MoveBlock::TrackedContact(Collider2D& other, std::string& key, std::string& name) const {
    if (state == BlockState::Prop) return false;
    Node* node = other.GetNode();
    if (!node) return false;
    const std::string& tag = node->Tag();
    if (tag == "Ruler" || tag == "Area" || tag == "Build") return false;
    // A block changes its tag as it moves, so the three tags share one key: a block that enters as
    // "Drop" and leaves as "Block" is still found.
    key = (tag == "Move" || tag == "Drop") ? std::string("Block") : tag;
    if (key == "Block") name = node->Parent() ? node->Parent()->Name() : node->Name();
    else name = node->Name();
    return true;
}

void MoveBlock::OnTriggerEnter2D(Collider2D& other) {
    std::string key, name;
    if (TrackedContact(other, key, name)) AddColliders(key, name, other);
}

void MoveBlock::OnTriggerExit2D(Collider2D& other) {
    std::string key, name;
    if (!TrackedContact(other, key, name)) return;
    auto it = m_Colliders.find(key);
    if (it != m_Colliders.end()) std::erase(it->second, name);
    // Only the last overlap to end stops the warning.
    if (Count() == 0) CloseEffect();
}

void MoveBlock::AddColliders(const std::string& key, const std::string& name, Collider2D& other) {
    auto& names = m_Colliders[key];
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    // The name is noted even for a lying block, since CheckDestory and the next drag read the
    // list; only the warning is left out.
    if (m_blinking || state == BlockState::Movable || state == BlockState::Fixed) return;
    StartBlinking();
    // CloseEffect compares with this place to see whether the copy has moved since the warning
    // began.
    if (Node* move = GetNode()->Parent()) vector = move->LocalPosition();
    const std::string& otherTag = other.GetNode()->Tag();
    if (state == BlockState::MoveProp && otherTag == "Ground") return;
    if (otherTag == "Block") {
        // A falling block is expected to land on others, so it gets no tip.
        if (state == BlockState::Drop) return;
        Send(GameField::Tip_Show);
    }
    if (state == BlockState::MoveBlock || state == BlockState::MoveProp) SendSound("block_error");
}

void MoveBlock::StartBlinking() {
    m_blinking = true;
    blinkHandle = StartRoutine(Effect());
    // If the routine did not start, the flag must fall again, or later overlaps would start no
    // warning.
    if (!blinkHandle.IsValid()) m_blinking = false;
}

void MoveBlock::CloseEffect() {
    if (!m_blinking) return;
    if (Node* move = GetNode()->Parent())
        if (!(move->LocalPosition() == vector)) SetSacle(true);
    // Stopped before the colour is restored, so no later step paints the block red again.
    blinkHandle.Stop();
    m_blinking = false;
    SetColor(self);
    Send(GameField::Tip_Hide);
}

// Ten steps of 0.5 seconds, so 5 seconds in all, starting with the half-transparent red. It clears
// the flag itself, so a new overlap can warn again.
Routine MoveBlock::Effect() {
    for (int k = 0; k < 10; ++k) {
        SetColor(k % 2 == 0 ? red1 : red2);
        co_await Seconds{0.5f};
    }
    SetColor(self);
    m_blinking = false;
}

void MoveBlock::FixedUpdate() {
    const bool lying = state == BlockState::Drop || state == BlockState::Movable || state == BlockState::Fixed;
    if (lying) {
        Node* ground = Shared().m_Point0.Get();
        // With the ground at -4, a root at -4.1 is reported as an error, which removes a level
        // block or puts it back.
        if (ground && Root()->Position().y < ground->Position().y) SetState(BlockState::Error);
    } else if ((state == BlockState::MoveProp || state == BlockState::MoveBlock) && Count() == 0) {
        SetSacle(true);
    }
}

// ---- removal ---------------------------------------------------------------------------------

void MoveBlock::StartLevelRemoval() {
    // In this state FixedUpdate leaves the block alone during the wait before it is destroyed.
    state = BlockState::NULL_;
    if (Node* effect = fx.Get()) effect->SetActive(true);
    // Keeps the loss from being announced twice, which would put the entry back into the supply
    // twice.
    if (des) return;
    des = true;
    APP().SendMessage(GameField::DestoryBlock, m_Info ? *m_Info : BlockInfo{});
    StartRemoval(false);
}

// Unlike a level removal it sends no DestoryBlock, so nothing returns to the supply.
void MoveBlock::DestorySelf() {
    state = BlockState::NULL_;
    if (Node* effect = fx.Get()) effect->SetActive(true);
    if (des) return;
    des = true;
    StartRemoval(true);
}

void MoveBlock::StartRemoval(bool freeing) { StartRoutine(Removal(freeing)); }

Routine MoveBlock::Removal(bool freeing) {
    SetActive(false);
    // A free block vanishes and leaves the physics at once; a lost level block stays visible and
    // simulated during the wait.
    if (freeing) {
        if (m_Block) m_Block->SetSpriteActive(false);
        if (m_Rigidbody) m_Rigidbody->SetSimulated(false);
    }
    if (Node* mask = m_Mask.Get()) mask->SetActive(false);
    co_await Seconds{1.4f};
    // The root takes the body, the copy and the effect with it.
    if (Scene* scene = GetScene()) scene->Destroy(Root());
}

}  // namespace qv
