#pragma once
// MoveBlock: the state machine of one playable block, on its touch area "Move/Finger".
//
// A block is one node tree made from a block template: the root carries the rigid body; its
// child "Block" is the physical body (collider, sprite, the Block component); its child "Move"
// is the copy that follows the finger while the block is placed, with the touch area "Finger"
// below it. In the tray only the copy shows; a release that is accepted teleports the body to
// the copy and shows the body instead.
//
//   Prop -> (drag) MoveProp -> (release) Drop -> (first contact) Movable <-> Fixed
//   Movable -> (drag) MoveBlock -> (release) Drop
//   a refused release (Error) sends a tray block back to its slot and a placed one back onto
//   its body.
//
// The state every block shares with the game field, the tray fillers and the gestures (which
// block moves, which falls, the ground level and the block scale) is the running FieldState.

#include <map>
#include <string>
#include <vector>

#include "core/hub/Base.h"
#include "core/hub/ICommand.h"
#include "game/blocks/BlockState.h"
#include "game/blocks/FieldState.h"
#include "game/levels/LevelInfo.h"
#include "platform/physics/Collision2D.h"
#include "platform/scene/Math.h"
#include "platform/scene/Routine.h"

namespace qv {

class Block;
class BlockMove;
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;

class MoveBlock : public Base, public ICommand, public ITriggerHandler2D {
public:
    // ---- class-wide ---------------------------------------------------------------------------
    /// Level blocks of this colour keep the white sprite.
    static inline const Color color{1, 1, 1, 1};
    /// Enlargement while dragged.
    static constexpr float m_MoveScale = 1.01f;
    /// What this block shares with the field that plays now.
    static FieldState& Shared() { return FieldState::Running(); }

    /// The free-mode block colours.
    static const std::vector<Color>& FreeColors();

    // ---- steps ----------------------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
    void Execute(IMessage& message) override;

    // ---- operations -----------------------------------------------------------------------------
    void Initialize(Block* block, Node* point, std::shared_ptr<BlockInfo> info, const std::string& id, Node* fx);
    void SetState(BlockState requested);
    /// A drag starts / ends (the gesture component calls them).
    void StartMove();
    void EndMove();
    void StartRotate();
    void EndRotate();
    /// A tap turn; only a block waiting in the tray turns.
    void Rotate(int degrees);
    /// Shows or hides the copy's sprite and its mark.
    void SetActive(bool active);
    /// No constraints when `free`, rotation locked otherwise (while the panel scrolls).
    void SetFreeze(bool free);
    void SetColor(Color c);
    void SetColor(float alpha);
    /// Names in the overlap lists, all tags together.
    int Count() const;
    /// Below the ground, or touching a wall.
    bool CheckDestory() const;
    /// Quiet removal of a free block (the wall rule).
    void DestorySelf();
    /// Back into the tray slot it was made in.
    void ResetBlock();

    BlockState State() const { return state; }
    const std::shared_ptr<BlockInfo>& M_Info() const { return m_Info; }
    bool Free() const { return m_Info == nullptr; }
    Block* GetBlock() const { return m_Block.Get(); }
    BlockMove* GetMove() const { return m_Move.Get(); }
    Node* Root() const;
    bool Blinking() const { return m_blinking; }
    const std::map<std::string, std::vector<std::string>>& Colliders() const { return m_Colliders; }
    bool IsOutScreenRec() const { return isOutScreenRec; }

    std::vector<Color> colors;
    BlockState previous = BlockState::Prop;
    float m_DrawerScale = 1;
    Vec3 m_DrawerBoxScale{1, 1, 1};
    float quaternion = 0;
    float screenX = 5.5f;
    bool GuideMove = false;
    bool GuideRotate = false;
    std::string id;
    Color self{1, 1, 1, 1};
    Color red1{1, 0, 0, 0.5f};
    Color red2{1, 0, 0, 1};

private:
    static const std::vector<std::string>& Messages();
    void SetUp();
    void SetRigidbody();
    void SetTag(const std::string& tag);
    void AddGravity(bool on);
    void SetFalling(bool falling);
    void SetSacle(bool up);
    void CopyToBody();
    void CopyHome();
    void SetBack();
    void EndOperation();
    void EnterDrop();
    void EnterOperation();
    void EnterError();
    void ReturnToSlot();
    void StartLevelRemoval();
    void StartRemoval(bool freeing);
    Routine Removal(bool freeing);
    void AddColliders(const std::string& key, const std::string& name, Collider2D& other);
    bool TrackedContact(Collider2D& other, std::string& key, std::string& name) const;
    void StartBlinking();
    void CloseEffect();
    Routine Effect();
    void SendSound(const char* name);
    void Send(const std::string& message);
    Node* MoveNode() const;

    BlockState state = BlockState::Prop;
    Ref<Collider2D> m_collider;
    Ref<Rigidbody2D> m_Rigidbody;
    Ref<BlockMove> m_Move;
    Ref<SpriteRenderer> m_Sprite;
    Ref<Block> m_Block;
    std::shared_ptr<BlockInfo> m_Info;
    Ref<Node> m_Point;
    bool isOutScreenRec = false;
    Ref<Node> m_Mask;
    Ref<Node> fx;
    bool des = false;
    int m_operation = 0;
    std::map<std::string, std::vector<std::string>> m_Colliders;
    Vec3 vector;
    RoutineHandle blinkHandle;
    bool m_blinking = false;
    bool m_registered = false;
    bool m_setUp = false;
};

}  // namespace qv
