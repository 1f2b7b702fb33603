#include "platform/ui/ContentSizeFitter.h"

#include "platform/scene/Node.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace qv {

void ContentSizeFitter::Fit() {
    if (m_HorizontalFit == FitMode::Unconstrained && m_VerticalFit == FitMode::Unconstrained) return;
    auto* group = GetNode()->GetComponent<LayoutGroup>();
    RectTransform* rt = RectTransform::Of(GetNode());
    if (!group || !group->IsActiveAndEnabled() || !rt) return;
    const Vec2 preferred = group->PreferredSize();
    if (m_HorizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(Axis::Horizontal, preferred.x);
    if (m_VerticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(Axis::Vertical, preferred.y);
}

}  // namespace qv
