#include "platform/ui/UiRaycast.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace qv {

namespace {

bool FiltersAccept(const Node& node, const Graphic& graphic, Vec2 point) {
    if (!graphic.IsRaycastLocationValid(point)) return false;
    for (auto& c : node.Components()) {
        if (c.get() == &graphic || !c->IsActiveAndEnabled()) continue;
        if (auto* filter = dynamic_cast<const IRaycastFilter*>(c.get()))
            if (!filter->IsRaycastLocationValid(point)) return false;
    }
    return true;
}

void Collect(Node& node, Vec2 point, bool blocks, Canvas* canvas, std::vector<UiHit>& out) {
    if (!node.ActiveInHierarchy() || node.IsBeingDestroyed()) return;
    for (auto& c : node.Components()) {
        auto* group = dynamic_cast<CanvasGroup*>(c.get());
        if (!group || !group->Enabled()) continue;
        blocks = (group->m_IgnoreParentGroups ? true : blocks) && group->m_BlocksRaycasts;
    }
    if (auto* mask = node.GetComponent<RectMask2D>(); mask && mask->IsActiveAndEnabled()) {
        const RectTransform* rt = RectTransform::Of(&node);
        if (rt && !rt->ContainsScreenPoint(point)) return;  // nothing below shows here
    }
    if (blocks) {
        for (auto& c : node.Components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->IsActiveAndEnabled() || !g->RaycastTarget()) continue;
            const RectTransform* rt = g->GetRectTransform();
            if (!rt || !rt->ContainsScreenPoint(point)) continue;
            if (FiltersAccept(node, *g, point)) out.push_back({g, &node, canvas});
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
        hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

}  // namespace qv
