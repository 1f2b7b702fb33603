/*
 * Takes one block from the tray to the field and back. SetUp caches the parts and works out the
 * tray sizes, Initialize ties the block to its slot and level entry, and SetState carries out the
 * requests; Operation, Drop and Error go to helpers that decide by the current state. Either the
 * body or the dragged copy is shown: CopyToBody brings the body to the copy and CopyHome returns
 * the copy to the body, and the order of the two decides which place wins. The shared field state
 * records which block is falling and which one carries a lesson.
 */
#include "game/blocks/MoveBlock.h"

#include <exception>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "core/hub/UnownedCommand.h"
#include "game/blocks/Block.h"
#include "game/blocks/BlockMove.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"

namespace qv {

const std::vector<Color>& MoveBlock::FreeColors() {
    // Toy colours: the buttons' orange, teal, pink, blue and yellow.
    static const std::vector<Color> kColors = {
        Color::FromBytes(255, 159, 28), Color::FromBytes(46, 196, 182), Color::FromBytes(255, 107, 154),
        Color::FromBytes(58, 134, 255), Color::FromBytes(255, 210, 63)};
    return kColors;
}

// Registration and removal use this same list, so the two match. A move lesson ends on each of the
// four messages, a rotate lesson only on GuideSkip and GuideOver.
const std::vector<std::string>& MoveBlock::Messages() {
    static const std::vector<std::string> kNames = {GameField::GuideOver, GameField::GuideSkip, GameField::Gameover,
                                                    GameField::Restart};
    return kNames;
}

Node* MoveBlock::MoveNode() const { return GetNode()->Parent(); }

// Without a rigid body the node above the copy stands in, and failing that the touch area itself.
Node* MoveBlock::Root() const {
    if (m_Rigidbody) return m_Rigidbody->GetNode();
    Node* move = MoveNode();
    return move && move->Parent() ? move->Parent() : GetNode();
}

void MoveBlock::Awake() {
    // Does nothing if Initialize has already set the block up.
    SetUp();
    // Only an awoken component hears its destroyed step, so it registers here.
    APP().RegisterCommand(UnownedCommand(this), Messages());
    m_registered = true;
}

void MoveBlock::SetUp() {
    // A block made inside a field that is still being activated is initialised before its
    // node is active; whichever comes first sets it up.
    if (m_setUp) return;
    m_setUp = true;
    colors = FreeColors();
    GetNode()->SetTag("Move");
    Node* move = MoveNode();
    m_Sprite = move ? move->GetComponent<SpriteRenderer>() : nullptr;
    m_Rigidbody = GetNode()->GetComponentInParent<Rigidbody2D>();
    m_collider = GetComponent<Collider2D>();
    GetNode()->SetLayer(10);
    // As a trigger the touch area reports overlaps without pushing other bodies away.
    if (m_collider) m_collider->SetIsTrigger(true);
    else Log::Error("MoveBlock.Awake: the touch area " + GetNode()->Path() + " has no collider");
    if (move) m_Mask = move->Find("Mark");
    m_Move = GetNode()->AddComponent<BlockMove>();

    // The tray shows every block inside a 1.5 x 1.5 box, and its touch area at least 1.5 x 1.2.
    const Vec2 size = m_Sprite ? m_Sprite->DrawnSize() : Vec2{1, 1};
    const float w = size.x, h = size.y;
    // A 3 x 2 block gets min(0.5, 0.75) = 0.5 and is shown at 1.5 x 1, so both sides fit and the
    // proportions stay.
    if (w > 1.5f && h > 1.5f) m_DrawerScale = std::min(1.5f / w, 1.5f / h);
    else if (w > 1.5f) m_DrawerScale = 1.5f / w;
    else if (h > 1.5f) m_DrawerScale = 1.5f / h;
    else m_DrawerScale = 1;
    // A small block is shown larger in the tray, so a child's finger finds it: its longer side
    // at least 1.25 (120 pixels at 1080 x 1920). It drops at its own size.
    constexpr float kTrayLeast = 1.25f;
    // A 0.5 x 0.5 block has scale 1 so far and gets 1.25 / 0.5 = 2.5. The test for more than 0
    // keeps an empty sprite from dividing by zero here.
    if (const float longest = std::max(w, h) * m_DrawerScale; longest > 0 && longest < kTrayLeast)
        m_DrawerScale *= kTrayLeast / longest;
    const float sw = w * m_DrawerScale, sh = h * m_DrawerScale;
    // Only the touch area is stretched, not the picture: a block shown at 1.5 x 1 gets {1, 1.2,
    // 1}.
    if (sh < 1.2f && sw < 1.5f) m_DrawerBoxScale = {1.5f / sw, 1.2f / sh, 1};
    else if (sw < 1.5f) m_DrawerBoxScale = {1.5f / sw, 1, 1};
    else if (sh < 1.2f) m_DrawerBoxScale = {1, 1.2f / sh, 1};
    else m_DrawerBoxScale = {1, 1, 1};
}

// Overlaps noted before the block was switched off no longer count.
void MoveBlock::OnEnable() { m_Colliders.clear(); }

void MoveBlock::OnDestroy() {
    if (m_registered) APP().RemoveCommand(this, Messages());
    m_registered = false;
}

// SetUp must come first, since ResetBlock needs the tray scales and the colour choice needs the
// list. A null info makes this a free block.
void MoveBlock::Initialize(Block* block, Node* point, std::shared_ptr<BlockInfo> info, const std::string& levelId,
                           Node* effect) {
    SetUp();
    id = levelId;
    m_Info = std::move(info);
    m_Point = point;
    m_Block = block;
    if (m_Block) m_Block->SetBlock(this);
    fx = effect;
    if (effect && MoveNode()) {
        effect->SetParent(MoveNode(), false);
        effect->SetLocalPosition({0, 0, 0});
    }
    // Runs before the lesson flags are chosen below, so a new block announces its lesson once, at
    // the end of this method, and not here as well.
    ResetBlock();

    if (m_Info) {
        // A white entry leaves self as it is, which is white on a new block.
        if (!(m_Info->color == color)) self = m_Info->color;
    } else {
        self = colors[static_cast<size_t>(Application::Current()->Random().Range(0, static_cast<int>(colors.size())))];
    }
    // Copy and body get the same colour, so switching from one to the other does not show.
    SetColor(self);
    if (m_Block) m_Block->SetColor(self);

    if (m_Info && !m_Info->events.empty()) {
        const auto has = [&](const char* e) {
            for (const auto& ev : m_Info->events)
                if (ev == e) return true;
            return false;
        };
        Prefs& prefs = Application::Current()->GetPrefs();
        // A stored 0 means the lesson is still to be given in this level; with id "7" the key is
        // "7move". If both events are listed, move goes first and rotate waits until the move
        // lesson is stored as done.
        if (has("move") && prefs.GetFloat(id + "move", 0) == 0) {
            Shared().GuideMoveBlock = this;
            GuideMove = true;
        } else if (has("rotate") && prefs.GetFloat(id + "rotate", 0) == 0) {
            Shared().GuideRotateBlock = this;
            GuideRotate = true;
        }
        // The block announces its lesson as it comes to the tray: one made during the game (a
        // guided block lost off the field comes back new) is met by the lesson too.
        if (GuideMove) Send(GameField::Guide_Move);
        if (GuideRotate) Send(GameField::Guide_RotateStart);
    }
}

void MoveBlock::ResetBlock() {
    if (Shared().Moving == this) Shared().Moving.Reset();
    // A drag that was cut short must not leave a count behind, or the next release would not reach
    // zero and would go unjudged.
    m_operation = 0;
    SetState(BlockState::Prop);
    // Must be emptied by hand: in the tray state the exit events are ignored, so old names would
    // stay.
    m_Colliders.clear();
    if (m_Block) m_Block->ResetBlock();
    Node* root = Root();
    if (Node* slot = m_Point.Get()) root->SetParent(slot, false);
    root->SetLocalPosition({0, 0, 0});
    root->SetLocalScale(Vec3{1, 1, 1} * (Shared().m_Adapter * m_DrawerScale));
    // The angle the block had when it was last dragged out of the tray, 0 if it never was.
    root->SetLocalRotation(quaternion);
    GetNode()->SetLocalScale(m_DrawerBoxScale);
    if (GuideMove) Send(GameField::Guide_Move);
    if (GuideRotate) Send(GameField::Guide_RotateStart);
}

// ---- shared steps ---------------------------------------------------------------------------

void MoveBlock::SetRigidbody() {
    // Stops the body completely, so it neither drifts nor carries old speed into the next fall.
    if (!m_Rigidbody) return;
    m_Rigidbody->SetGravityScale(0);
    m_Rigidbody->SetVelocity({0, 0});
    m_Rigidbody->SetAngularVelocity(0);
}

void MoveBlock::SetTag(const std::string& tag) { Root()->SetTag(tag); }

void MoveBlock::AddGravity(bool on) {
    SetTag(on ? "Block" : "Move");
    if (m_Rigidbody) m_Rigidbody->SetGravityScale(on ? 1.0f : 0.0f);
}

void MoveBlock::SetFalling(bool falling) {
    // A released block is checked continuously against the other moving blocks until it
    // lands, so a fast fall never passes through a thin block below it; lying blocks leave
    // that costly check out, which keeps a tall tower cheap to simulate.
    if (m_Rigidbody) m_Rigidbody->SetBullet(falling);
}

void MoveBlock::SetSacle(bool up) {
    // A level block whose entry names a type keeps its scale; others grow by 1.01 while dragged.
    if (m_Info && !m_Info->type.empty()) return;
    const float s = Shared().m_Adapter * (up ? m_MoveScale : 1.0f);
    Root()->SetLocalScale({s, s, s});
}

// Ends a drag in the picture: the copy is hidden and the body takes its place and angle.
void MoveBlock::CopyToBody() {
    SetActive(false);
    Node* move = MoveNode();
    Node* root = Root();
    if (move && move != root) {
        // Both values are read before the root moves, because the copy hangs below the root and
        // moves along with it.
        const Vec3 p = move->Position();
        const float r = move->Rotation();
        root->SetPosition(p);
        root->SetRotation(r);
        if (m_Rigidbody) {
            // The physics body is set along with the node, so both start from the same pose.
            m_Rigidbody->SetPosition({p.x, p.y});
            m_Rigidbody->SetRotation(r);
        }
    }
    if (m_Block) m_Block->SetSpriteActive(true);
}

void MoveBlock::CopyHome() {
    if (Node* move = MoveNode()) {
        move->SetLocalRotation(0);
        move->SetLocalPosition({0, 0, 0});
    }
}

// The copy goes home first, so the CopyToBody inside Movable finds it on the body and the block
// stays where it lay before the drag.
void MoveBlock::SetBack() {
    CopyHome();
    if (m_Block) m_Block->SetSpriteActive(true);
    SetState(BlockState::Movable);
    SetSacle(false);
}

// ---- the state machine -------------------------------------------------------------------------

void MoveBlock::SetState(BlockState requested) {
    switch (requested) {
        case BlockState::Prop:
            SetRigidbody();
            SetTag("Move");
            previous = state = BlockState::Prop;
            return;
        case BlockState::MoveProp:
            // Takes back the tray scale and the stretched touch area: from here on the block has
            // its field size.
            Root()->SetLocalScale(Vec3{1, 1, 1} * Shared().m_Adapter);
            GetNode()->SetLocalScale({1, 1, 1});
            state = BlockState::MoveProp;
            return;
        case BlockState::Drop:
            EnterDrop();
            return;
        case BlockState::MoveBlock:
            if (m_Rigidbody) m_Rigidbody->SetGravityScale(0);
            SetTag("Move");
            state = BlockState::MoveBlock;
            return;
        case BlockState::Movable:
            m_operation = 0;
            // Before CopyToBody, unlike in EnterDrop: a landed body keeps its own place.
            CopyHome();
            AddGravity(true);
            SetFalling(false);
            CopyToBody();
            // A repeated request restores gravity and pose, but does not repeat the tags and the
            // lesson message below.
            if (state == BlockState::Movable) return;
            if (Shared().Droping == this) Shared().Droping.Reset();
            if (m_Block) m_Block->GetNode()->SetTag("Block");
            if (m_Move) m_Move->SetActive(true);
            if (GuideMove) Send(GameField::Guide_Movable);
            previous = state = BlockState::Movable;
            return;
        case BlockState::Fixed:
            m_operation = 0;
            AddGravity(true);
            SetFalling(false);
            CopyToBody();
            if (state == BlockState::Fixed) return;
            state = BlockState::Fixed;
            // A fixed block has its drag component switched off until Movable switches it on
            // again.
            if (m_Move) m_Move->SetActive(false);
            return;
        case BlockState::Operation:
            EnterOperation();
            return;
        case BlockState::Error:
            EnterError();
            return;
        default:
            Log::Info(std::string("-----------------4") + BlockStateName(state));
            return;
    }
}

void MoveBlock::EnterDrop() {
    // Before CopyHome, or the place the finger chose would be lost and the body would fall from
    // its old one.
    CopyToBody();
    SetSacle(false);
    CopyHome();
    if (state == BlockState::MoveBlock) {
        // a placed block keeps its place in the pool
    } else if (state == BlockState::MoveProp) {
        if (m_Block) m_Block->SetActive(true);
        Node* root = Root();
        if (Node* pool = Shared().m_Pool.Get()) root->SetParent(pool, true);
        Vec3 p = root->LocalPosition();
        p.z = 0;
        root->SetLocalPosition(p);
        // Sent after the root has moved to the pool, so the slot no longer holds this block when
        // listeners look for empty ones.
        Send(GameField::MakerBlock);
        if (GuideMove) Send(GameField::Guide_Droping);
    } else {
        Log::Error(std::string("------------------") + BlockStateName(state));
    }
    Shared().Droping = this;
    // The body keeps this tag until Movable sets "Block", while AddGravity below tags the root
    // "Block" at once.
    if (m_Block) m_Block->GetNode()->SetTag("Drop");
    if (!Shared().gameEnd) SendSound("block_drop");
    state = BlockState::Drop;
    AddGravity(true);
    SetFalling(true);
}

// Starts a drag: the body is hidden and the current state tells a tray block from a placed one.
void MoveBlock::EnterOperation() {
    if (m_Block) m_Block->SetSpriteActive(false);
    SetSacle(true);
    if (state == BlockState::Prop) {
        SetState(BlockState::MoveProp);
        // Remembered for ResetBlock and for later drags of the placed block.
        quaternion = Root()->Rotation();
    } else if (state == BlockState::Drop || state == BlockState::Movable) {
        // A block that left the tray at 90 degrees and now lies at 97 is dragged at 90 again.
        if (Node* move = MoveNode()) move->SetRotation(quaternion);
        SetState(BlockState::MoveBlock);
    } else {
        Log::Info(std::string("------------------1") + BlockStateName(state));
    }
}

void MoveBlock::EnterError() {
    // Comes first because it may enlarge the block; the steps below then set the final scale.
    CloseEffect();
    switch (state) {
        case BlockState::Drop:
        case BlockState::MoveBlock:
        case BlockState::Movable:
        case BlockState::Fixed:
            // Only a level block that is too low or touches a wall is lost. Every other one, free
            // blocks included, goes back onto its body.
            if (CheckDestory() && !Free()) StartLevelRemoval();
            else SetBack();
            break;
        case BlockState::MoveProp:
            Log::Info("---- BlockState.MoveProp");
            ReturnToSlot();
            break;
        // The block is already being removed, so a second error changes nothing.
        case BlockState::NULL_:
            break;
        default:
            Log::Info(std::string("------------------3") + BlockStateName(state));
            break;
    }
    // Also covers a lost block, and one already Movable, for which SetState returns before it
    // clears this.
    if (Shared().Droping == this) Shared().Droping.Reset();
}

// The root leaves its slot only in EnterDrop, so after a refused first drag it is enough to send
// the copy home and restore the tray scales.
void MoveBlock::ReturnToSlot() {
    state = BlockState::Prop;
    if (GuideMove) Send(GameField::Guide_Move);
    m_Colliders.clear();
    CopyHome();
    Root()->SetLocalScale(Vec3{1, 1, 1} * (Shared().m_Adapter * m_DrawerScale));
    GetNode()->SetLocalScale(m_DrawerBoxScale);
}

}  // namespace qv
