/*
 * Walks the node tree of each root canvas once the layouts are up to date. Alpha and clip
 * rectangle go down by value, so a node's changes reach its subtree but not its siblings.
 */
#include "platform/ui/UiDraw.h"

#include <algorithm>
#include <optional>

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiNodeParts.h"

namespace qv {

namespace {

void DrawNode(Node& node, float alpha, std::optional<Rect> clip, UiDrawContext& context) {
    if (!node.ActiveInHierarchy() || node.IsBeingDestroyed()) return;
    const UiNodeParts& parts = PartsOf(node);
    for (CanvasGroup* group : parts.groups) {
        if (!group->Enabled()) continue;
        // Several groups on one node multiply in turn: 0.5 from above and a group at 0.5 give
        // 0.25.
        alpha = (group->m_IgnoreParentGroups ? 1.0f : alpha) * std::clamp(group->m_Alpha, 0.0f, 1.0f);
    }
    for (Graphic* g : parts.graphics) {
        if (!g->IsActiveAndEnabled()) continue;
        if (clip) {
            const RectTransform* rt = g->GetRectTransform();
            if (rt && !rt->ScreenRect().Overlaps(*clip)) continue;
        }
        g->Draw(context, alpha);
    }
    bool pushed = false;
    if (parts.mask && parts.mask->IsActiveAndEnabled()) {
        if (const RectTransform* rt = RectTransform::Of(&node)) {
            const Rect own = rt->ScreenRect();
            // Narrowed only after the node's own graphics are drawn, so a mask clips its children
            // and not itself.
            clip = clip ? clip->Intersect(own) : own;
            // Returning before the push keeps PushClipRect and PopClipRect paired.
            if (clip->IsEmpty()) return;  // nothing below can show
            context.PushClipRect(*clip);
            pushed = true;
        }
    }
    for (auto& child : node.Children()) DrawNode(*child, alpha, clip, context);
    if (pushed) context.PopClipRect();
}

}  // namespace

void DrawCanvas(Canvas& canvas, UiDrawContext& context) { DrawNode(*canvas.GetNode(), 1.0f, std::nullopt, context); }

void DrawCanvases(Scene& scene, UiDrawContext& context) {
    UpdateLayouts(scene);
    for (Canvas* canvas : Canvas::RootCanvases(scene)) DrawCanvas(*canvas, context);
}

}  // namespace qv
