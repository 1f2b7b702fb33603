/*
 * Finds the graphics under a point by walking each hit-tested root canvas in drawing order and
 * reversing what was found. RaycastUi takes the canvases from last to first; Collect descends each
 * tree, passing the blocking state by value so that siblings do not affect one another.
 */
#include "platform/ui/UiRaycast.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiNodeParts.h"

namespace qv {

namespace {

bool FiltersAccept(const UiNodeParts& parts, const Graphic& graphic, Vec2 point) {
    if (!graphic.IsRaycastLocationValid(point)) return false;
    for (const IRaycastFilter* filter : parts.filters) {
        const auto* c = dynamic_cast<const Component*>(filter);
        // The graphic was already asked above, so it is not asked twice when it is itself a
        // filter. Disabled filters have no say.
        if (c == &graphic || (c && !c->IsActiveAndEnabled())) continue;
        if (!filter->IsRaycastLocationValid(point)) return false;
    }
    return true;
}

void Collect(Node& node, Vec2 point, bool blocks, Canvas* canvas, std::vector<UiHit>& out) {
    if (!node.ActiveInHierarchy() || node.IsBeingDestroyed()) return;
    const UiNodeParts& parts = PartsOf(node);
    for (CanvasGroup* group : parts.groups) {
        if (!group->Enabled()) continue;
        blocks = (group->m_IgnoreParentGroups ? true : blocks) && group->m_BlocksRaycasts;
    }
    if (parts.mask && parts.mask->IsActiveAndEnabled()) {
        const RectTransform* rt = RectTransform::Of(&node);
        if (rt && !rt->ContainsScreenPoint(point)) return;  // nothing below shows here
    }
    // When blocking is off only this node's graphics are skipped. The children are still visited,
    // since a group below may ignore its parents and block again.
    if (blocks) {
        for (Graphic* g : parts.graphics) {
            if (!g->IsActiveAndEnabled() || !g->RaycastTarget()) continue;
            const RectTransform* rt = g->GetRectTransform();
            if (!rt || !rt->ContainsScreenPoint(point)) continue;
            if (FiltersAccept(parts, *g, point)) out.push_back({g, &node, canvas});
        }
    }
    for (auto& child : node.Children()) Collect(*child, point, blocks, canvas, out);
}

}  // namespace

std::vector<UiHit> RaycastUi(const Scene& scene, Vec2 screenPoint) {
    std::vector<UiHit> hits;
    const auto canvases = Canvas::RootCanvases(scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        if (!canvas->m_HitTested) continue;
        std::vector<UiHit> inCanvas;
        Collect(*canvas->GetNode(), screenPoint, true, canvas, inCanvas);
        // Collect appends parents before children and earlier siblings before later ones, so
        // reading backwards puts the frontmost first.
        hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

}  // namespace qv
