#pragma once
// ScreenRaycaster: finds the scene node a finger touches, through a camera onto the 2D physics
// colliders. The gesture recognisers on the same node (or given one) use it to pick the
// selection of each press.
//
// The screen point is turned into a world point by the camera (its own, else the main camera);
// every collider of the scene's PhysicsWorld containing that point whose node's layer is not in
// the ignored mask is a candidate, triggers included when the world's queries see them.
//
// Topmost rule, so that the node picked is the one drawn over the others:
//   1. the higher sorting order of the drawable on the collider's node or its nearest ancestor
//      with one (a touch area usually sits under the sprite it belongs to); 0 without one;
//   2. then the nearer to the camera (smaller world z of that drawable's node, else of the
//      collider's node), as the camera looks along +z;
//   3. then the later in the world's hit order (oldest first), i.e. the newer collider.
//
// A disabled raycaster (or one on an inactive node) picks nothing, and so does a point covered
// by a visible interface graphic that takes touches (a button, a dimmed screen laid over the
// field), so that a touch meant for the interface never also grabs what lies behind it. A fully
// transparent touch-catcher (the clear mask behind the in-game panel) lets the touch through.

#include <cstdint>

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace qv {

class Collider2D;
class Node;

class ScreenRaycaster : public Component {
public:
    /// Layers never picked: bit n set ignores layer n (1023 ignores layers 0 to 9).
    uint32_t IgnoreLayerMask() const { return m_IgnoreLayerMask; }
    void SetIgnoreLayerMask(uint32_t mask) { m_IgnoreLayerMask = mask; }
    /// The camera used; null (the default) means the main camera at the time of each pick.
    Camera* GetCamera() const { return m_Camera.Get(); }
    void SetCamera(Camera* camera) { m_Camera = camera; }

    /// The topmost collider under the screen point (pixels, bottom-left origin), or null.
    Collider2D* PickCollider(Vec2 screen);
    /// The node of PickCollider's collider, or null.
    Node* Pick(Vec2 screen);

    uint32_t m_IgnoreLayerMask = 0;
    Ref<Camera> m_Camera;
    /// Points under an interface graphic that takes touches pick nothing (on unless a template
    /// turns it off).
    bool m_IgnoreUnderInterface = true;

private:
    bool IsUnderInterface(Vec2 screen) const;

    bool m_reportedNoCamera = false;
};

}  // namespace qv
