/*
 * Resizes the node's own rectangle to a preferred size taken from one source: an active layout
 * group if there is one, otherwise an active Text. With neither, or with both axes unconstrained,
 * the rectangle stays as it is.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/scene/Node.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qv {

void ContentSizeFitter::Fit() {
    if (m_HorizontalFit == FitMode::Unconstrained && m_VerticalFit == FitMode::Unconstrained) return;
    auto* group = GetNode()->GetComponent<LayoutGroup>();
    RectTransform* rt = RectTransform::Of(GetNode());
    if (!rt) return;
    Vec2 preferred;
    if (group && group->IsActiveAndEnabled()) {
        preferred = group->PreferredSize();
    } else if (auto* text = GetNode()->GetComponent<Text>(); text && text->IsActiveAndEnabled()) {
        // A label grows with its text; fitting its width measures it unwrapped.
        const auto size = text->PreferredSize(m_HorizontalFit == FitMode::Unconstrained);
        // Without a measurement the rectangle keeps its present size instead of collapsing to
        // zero.
        if (!size) return;
        preferred = *size;
    } else {
        return;
    }
    if (m_HorizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(Axis::Horizontal, preferred.x);
    if (m_VerticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(Axis::Vertical, preferred.y);
}

}  // namespace qv
