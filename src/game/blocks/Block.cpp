/*
 * Turns physics contacts on a block's body into state requests on its MoveBlock. SetUp gathers the
 * parts, and SetBlock must supply the MoveBlock before a contact has an effect. Bodies touching
 * from above are kept by name in m_Collisions: the enter callback adds, the exit callback removes,
 * and ChackState translates an empty or filled list into Movable or Fixed. A contact during a drop
 * also goes through Land, which starts the squash and sends BlockLanded. Wall triggers take a
 * separate path through WallRule, which depends on the order of the pool's children.
 */
#include "game/blocks/Block.h"

#include <algorithm>
#include <cmath>

#include "core/hub/Facade.h"
#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "core/hub/Singleton.h"
#include "data/SoundManager.h"
#include "game/blocks/BlockLanding.h"
#include "game/blocks/MoveBlock.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"

namespace qv {

void Block::SetBlock(MoveBlock* block) { m_Block = block; }
MoveBlock* Block::GetMoveBlock() const { return m_Block.Get(); }

namespace {

bool IsPartner(const std::string& tag) { return tag == "Block" || tag == "Drop" || tag == "Ground"; }

}  // namespace

void Block::Awake() { SetUp(); }

void Block::SetUp() {
    if (m_setUp) return;
    m_setUp = true;
    m_Collider = GetComponent<Collider2D>();
    m_Sprite = GetComponent<SpriteRenderer>();
    m_Mask = GetNode()->Find("Mark");
    GetNode()->SetLayer(9);
    GetNode()->SetTag("Block");
    GetNode()->SetLocalPosition({0, 0, 1});
    if (Node* mask = m_Mask.Get()) mask->SetLayer(9);
    LandingSquash* squash = GetComponent<LandingSquash>();
    if (!squash) squash = GetNode()->AddComponent<LandingSquash>();
    // The body's sprite must come first, because LandingSquash measures the block's bottom from
    // the first picture. A missing mark is passed as null and dropped there.
    squash->SetPictures({m_Sprite.Get(), MaskSprite()});
    m_Squash = squash;
}

void Block::OnCollisionEnter2D(const Collision2D& collision) {
    MoveBlock* block = m_Block.Get();
    if (!block) return;
    const std::string& tag = collision.OtherTag();
    // A touch is heard as hard as it hits: a block nudged against its neighbour only softly.
    const float impact = std::fabs(collision.relativeVelocity.x * collision.normal.x +
                                   collision.relativeVelocity.y * collision.normal.y);
    // Contacts with other tags are heard too, as the partner test comes later; a Fixed block stays
    // silent. An impact of 5.5 has hardness 0.5 and so plays at 0.3 + 0.7 * 0.5 = 0.65.
    if (block->State() != BlockState::Fixed)
        Singleton<Facade>::Current().SendMessage(Global::Sound_Sfx, SoundEffect{"block_collision", LandingVolume(impact)});
    // This has to come before ChackState below, which can request Fixed and so hide that the block
    // was still dropping.
    if (block->State() == BlockState::Drop && IsPartner(tag)) Land(collision, impact);
    if (!IsPartner(tag)) return;
    // The normal points from the other body to this one: pointing down means the other lies on top.
    if (collision.normal.y < -0.01f && tag != "Ground" && collision.otherCollider) {
        // The exit callback picks the node in the same way, so both sides look up the same name.
        Node* other = collision.otherRigidbody ? collision.otherRigidbody->GetNode() : collision.otherCollider->GetNode();
        const std::string& name = other->Name();
        if (std::find(m_Collisions.begin(), m_Collisions.end(), name) == m_Collisions.end())
            m_Collisions.push_back(name);
        ChackState();
    }
    // A block that ChackState has just made Fixed is no longer in Drop and keeps that state.
    if (block->State() == BlockState::Drop) block->SetState(BlockState::Movable);
}

void Block::Land(const Collision2D& collision, float impact) {
    if (LandingSquash* squash = m_Squash.Get()) squash->Play(LandingSquashDepth(impact));
    // The dust rises under the middle of the block, at the height it touched (the first contact
    // point alone is often one corner).
    Vec2 under = collision.point;
    float width = 0;
    // Without a sprite the raw contact point and a width of 0 are sent.
    if (m_Sprite && m_Sprite->GetSprite()) {
        const Bounds drawn = m_Sprite->WorldBounds();
        under.x = drawn.center.x;
        width = drawn.size.x;
    }
    Singleton<Facade>::Current().SendMessage(GameField::BlockLanded, BlockLanding{under, impact, width});
}

void Block::OnCollisionExit2D(const Collision2D& collision) {
    const std::string& tag = collision.OtherTag();
    // A "Move" body is not recorded on entry but may leave here, which covers one whose tag
    // changed after it was recorded.
    if (!IsPartner(tag) && tag != "Move") return;
    if (!collision.otherCollider) return;
    Node* other = collision.otherRigidbody ? collision.otherRigidbody->GetNode() : collision.otherCollider->GetNode();
    const auto it = std::find(m_Collisions.begin(), m_Collisions.end(), other->Name());
    // Bodies that touched from the side or below were not recorded, so losing them changes no
    // state.
    if (it == m_Collisions.end()) return;
    m_Collisions.erase(it);
    ChackState();
}

void Block::ChackState() {
    MoveBlock* block = m_Block.Get();
    if (!block) return;
    // A load forces Fixed from any state, but an empty list releases only Fixed; a dragged or
    // falling block is therefore not turned Movable here.
    if (!m_Collisions.empty()) block->SetState(BlockState::Fixed);
    else if (block->State() == BlockState::Fixed) block->SetState(BlockState::Movable);
}

void Block::OnTriggerEnter2D(Collider2D& other) {
    MoveBlock* block = m_Block.Get();
    if (!block || !block->Free() || !other.GetNode() || !other.GetNode()->CompareTag("Wall")) return;
    WallRule();
}

// With pool children A, B, C and B touching the wall, C causes one Gameover and then B removes
// itself; with C touching, C is removed and no Gameover is sent. A block whose root is not in the
// pool gets one Gameover for each child and is not removed.
void Block::WallRule() {
    MoveBlock* block = m_Block.Get();
    if (!block) return;
    Node* pool = MoveBlock::Shared().m_Pool.Get();
    if (!pool) return;
    Node* root = block->Root();
    // Newest first: every block placed after this one stands for one Gameover.
    for (size_t i = pool->ChildCount(); i-- > 0;) {
        Node* child = pool->GetChild(i);
        if (!child) continue;
        if (child == root) {
            block->DestorySelf();
            return;
        }
        try {
            Singleton<Facade>::Current().SendMessage(GameField::Gameover);
        } catch (...) {
            // one failing receiver does not stop the walk
        }
    }
}

SpriteRenderer* Block::MaskSprite() const {
    Node* mask = m_Mask.Get();
    return mask ? mask->GetComponent<SpriteRenderer>() : nullptr;
}

void Block::SetColor(Color c) {
    // A colour may be set before Awake has run, so the sprite is looked up first.
    SetUp();
    if (m_Sprite) m_Sprite->SetColor(c);
}

// Changes only the opacity and keeps the sprite's colour; unlike the Color overload it does
// nothing until SetUp has found the sprite.
void Block::SetColor(float alpha) {
    if (!m_Sprite) return;
    Color c = m_Sprite->GetColor();
    c.a = alpha;
    m_Sprite->SetColor(c);
}

void Block::SetActive(bool active) {
    SetUp();
    GetNode()->SetActive(active);
    if (Node* mask = m_Mask.Get()) mask->SetActive(active);
}

void Block::SetSpriteActive(bool active) {
    SetUp();
    if (m_Sprite) m_Sprite->SetEnabled(active);
    if (SpriteRenderer* mask = MaskSprite()) mask->SetEnabled(active);
}

void Block::ResetBlock() { GetNode()->SetActive(false); }

}  // namespace qv
