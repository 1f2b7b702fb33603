#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cstdint>

#include "platform/app/Application.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace qv {

void Canvas::Awake() {
    RectTransform::Ensure(*GetNode());
    if (Scene* scene = GetScene()) EventSystem::Ensure(*scene);
}

bool Canvas::IsRootCanvas() const {
    for (const Node* n = GetNode()->Parent(); n; n = n->Parent())
        if (n->GetComponent<Canvas>()) return false;
    return true;
}

Vec2 Canvas::ScreenSize() {
    if (const Application* app = Application::Current())
        return {static_cast<float>(app->ScreenWidth()), static_cast<float>(app->ScreenHeight())};
    return CanvasScaler::kReferenceResolution;
}

float Canvas::ScaleFactor() const {
    if (!m_scaler) m_scaler = GetNode()->GetComponent<CanvasScaler>();
    const CanvasScaler* scaler = m_scaler.Get();
    return scaler && scaler->Enabled() ? scaler->ScaleFactorFor(ScreenSize()) : 1.0f;
}

void Canvas::PlaceRoot(const RectTransform& rt) const {
    const Vec2 screen = ScreenSize();
    const float scale = ScaleFactor();
    Node& node = *GetNode();
    auto& self = const_cast<RectTransform&>(rt);
    self.m_AnchorMin = self.m_AnchorMax = {0, 0};
    self.m_Pivot = {0.5f, 0.5f};
    self.m_SizeDelta = screen / scale;
    self.m_AnchoredPosition = screen * 0.5f;
    node.SetLocalRotation(0);
    node.SetLocalScale({scale, scale, node.LocalScale().z});
    node.SetPosition({screen.x * 0.5f, screen.y * 0.5f, node.Position().z});
    rt.m_written = node.LocalPosition().xy();
    rt.m_rect = LocalRect(self.m_SizeDelta, self.m_Pivot);
}

namespace {
void CollectRootCanvases(const Node& node, std::vector<Canvas*>& out) {
    if (!node.ActiveInHierarchy()) return;
    if (auto* c = node.GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) {
        out.push_back(c);
        return;  // canvases below belong to this one
    }
    for (auto& child : node.Children()) CollectRootCanvases(*child, out);
}

/// The root canvases of the scene asked last, in scene order. The layout pass asks twice a
/// frame and the walk casts every component of every node, so the walk is kept until the
/// scene's tree changes. Stamps are unique across scenes: the stamp alone names the scene.
struct RootCanvasCache {
    uint64_t stamp = 0;
    std::vector<Canvas*> inSceneOrder;
};
}  // namespace

std::vector<Canvas*> Canvas::RootCanvases(const Scene& scene) {
    static RootCanvasCache cache;
    if (cache.stamp != scene.HierarchyStamp()) {
        cache.inSceneOrder.clear();
        for (auto& root : scene.Roots()) CollectRootCanvases(*root, cache.inSceneOrder);
        cache.stamp = scene.HierarchyStamp();
    }
    // Sorting orders are plain fields that may change at any time: checked on every call (the
    // check alone, without the sort's scratch buffer, while they are already in order).
    std::vector<Canvas*> out = cache.inSceneOrder;
    const auto byOrder = [](const Canvas* a, const Canvas* b) { return a->m_SortingOrder < b->m_SortingOrder; };
    if (!std::is_sorted(out.begin(), out.end(), byOrder)) std::stable_sort(out.begin(), out.end(), byOrder);
    return out;
}

void Canvas::ForceUpdateCanvases(Scene& scene) { UpdateLayouts(scene); }

}  // namespace qv
