/*
 * Finds the topmost 2D collider under a screen point. PickCollider first rules out a disabled
 * component, a non-finite point and a point covered by the interface, then converts the point
 * through the camera and asks the physics world for overlapping colliders. Each hit gets a
 * DrawRank and the highest one wins; Pick reduces that collider to its node.
 */
#include "platform/input/gestures/ScreenRaycaster.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/app/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/WorldDrawable.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace qv {
namespace {

/// Where a collider stands in the drawing order: larger ranks draw over smaller ones.
struct DrawRank {
    int sortingOrder = 0;
    float z = 0;
    size_t hitIndex = 0;

    // Order 5 at z 3 beats order 2 at z -1, but with equal orders z -1 beats z 3. Hit indices
    // differ within one query, so two hits never tie.
    bool Above(const DrawRank& o) const {
        if (sortingOrder != o.sortingOrder) return sortingOrder > o.sortingOrder;
        if (z != o.z) return z < o.z;
        return hitIndex > o.hitIndex;
    }
};

DrawRank RankOf(const Collider2D& collider, size_t hitIndex) {
    const Node* node = collider.GetNode();
    DrawRank rank;
    rank.hitIndex = hitIndex;
    if (const auto* drawable = node->GetComponentInParent<WorldDrawable>()) {
        rank.sortingOrder = drawable->SortingOrder();
        rank.z = drawable->GetNode()->Position().z;
    } else {
        rank.z = node->Position().z;
    }
    return rank;
}

}  // namespace

bool ScreenRaycaster::IsUnderInterface(Vec2 screen) const {
    const Scene* scene = GetScene();
    const EventSystem* events = scene ? EventSystem::Of(*scene) : nullptr;
    if (!events) return false;
    // Looks through all hits, not just the first, because a transparent graphic may be listed
    // together with a visible one.
    for (const UiHit& hit : events->RaycastAll(screen))
        if (hit.graphic && hit.graphic->DrawColor().a > 0) return true;
    return false;
}

Collider2D* ScreenRaycaster::PickCollider(Vec2 screen) {
    if (!IsActiveAndEnabled()) return nullptr;
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) {
        Log::Warning("ScreenRaycaster.Pick: screen point is not finite; nothing picked");
        return nullptr;
    }
    if (m_IgnoreUnderInterface && IsUnderInterface(screen)) return nullptr;
    Camera* camera = m_Camera ? m_Camera.Get() : Camera::Main();
    if (!camera) {
        // Warns once per spell without a camera; the flag is cleared as soon as a pick finds one,
        // so a later loss is reported again.
        if (!m_reportedNoCamera)
            Log::Warning("ScreenRaycaster.Pick: no camera (none set and no main camera); nothing picked");
        m_reportedNoCamera = true;
        return nullptr;
    }
    m_reportedNoCamera = false;
    Scene* scene = GetScene();
    PhysicsWorld* world = scene ? scene->GetService<PhysicsWorld>() : nullptr;
    if (!world) return nullptr;

    // The camera looks along +z without tilt, so the whole ray shares its origin's x and y.
    const Vec2 point = camera->ScreenPointToRay(screen).origin.xy();
    // The query takes the layers to include, hence the inversion: an ignore mask of 1023 becomes
    // 0xFFFFFC00, leaving layers 10 to 31.
    const std::vector<Collider2D*> hits = world->OverlapPointAll(point, ~m_IgnoreLayerMask);
    Collider2D* best = nullptr;
    DrawRank bestRank;
    for (size_t i = 0; i < hits.size(); ++i) {
        const DrawRank rank = RankOf(*hits[i], i);
        // The first hit is taken without comparing, since a default bestRank has order 0 and would
        // wrongly beat a collider with order -1.
        if (!best || rank.Above(bestRank)) {
            best = hits[i];
            bestRank = rank;
        }
    }
    return best;
}

Node* ScreenRaycaster::Pick(Vec2 screen) {
    Collider2D* collider = PickCollider(screen);
    return collider ? collider->GetNode() : nullptr;
}

}  // namespace qv
