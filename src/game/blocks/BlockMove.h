#pragma once
// BlockMove: turns the gestures on a block's touch area into block operations. A drag moves
// the block's copy, held a little above the finger so the child can see it; a tap on a block
// waiting in the tray turns it a quarter turn clockwise.

#include "platform/input/gestures/GestureEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace qv {

class MoveBlock;

class BlockMove : public Component, public IDragGestureHandler, public IFingerUpHandler {
public:
    void Awake() override;
    void OnDrag(const DragGesture& gesture) override;
    void OnFingerUp(const FingerUpEvent& event) override;

    /// Enables or disables the component; disabling also forgets the drag finger.
    void SetActive(bool active);
    int DragFingerIndex() const { return dragFingerIndex; }
    void SetDragFingerIndex(int index) { dragFingerIndex = index; }
    Vec3 OffsetY() const { return offsetY; }

    /// Where the ray from the main camera through a screen point meets the plane z = 0.
    static Vec3 GetWorldPos(Vec2 screen);

private:
    void BeginDrag(const DragGesture& gesture);
    /// A short shake of a tray or field block that may not be picked up yet.
    static void Wiggle(Node& root);

    Ref<MoveBlock> m_block;
    int dragFingerIndex = -1;
    Vec3 offsetY{0, 0.5f, 0};
    double time = 0;
};

}  // namespace qv
