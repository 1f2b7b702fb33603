#pragma once
// Block: the physical body of a playable block, on its "Block" node. It decides whether
// something rests on the block (Movable or Fixed), ends a fall at the first contact, and
// applies the free-mode wall rule: a stray newest block touching a side wall is removed
// quietly; an older one means the tower has collapsed, and the game ends.

#include <string>
#include <vector>

#include "platform/physics/Collision2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace qv {

class Collider2D;
class LandingSquash;
class MoveBlock;
class SpriteRenderer;

class Block : public Component, public ICollisionHandler2D, public ITriggerHandler2D {
public:
    void Awake() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void SetBlock(MoveBlock* block);
    MoveBlock* GetMoveBlock() const;
    void SetColor(Color c);
    void SetColor(float alpha);
    /// The body's node (and its mark) active or not.
    void SetActive(bool active);
    /// The body's sprite (and its mark) drawn or not.
    void SetSpriteActive(bool active);
    /// Back into the tray: the body's node is inactive.
    void ResetBlock();
    /// Names of the bodies lying on this one.
    const std::vector<std::string>& Collisions() const { return m_Collisions; }

private:
    /// Finds its parts; runs once, at creation or at the first call that needs them.
    void SetUp();
    void ChackState();
    void WallRule();
    /// The first touch after a drop: the squash, the dust and its sound.
    void Land(const Collision2D& collision, float impact);
    SpriteRenderer* MaskSprite() const;

    Ref<Collider2D> m_Collider;
    Ref<SpriteRenderer> m_Sprite;
    Ref<MoveBlock> m_Block;
    Ref<Node> m_Mask;
    Ref<LandingSquash> m_Squash;
    std::vector<std::string> m_Collisions;
    bool m_setUp = false;
};

}  // namespace qv
