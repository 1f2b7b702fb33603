/*
 * Gathers a node's active children, measures them and places them one after another. Rows and
 * columns share one piece of code that works along a main and a cross axis, with IsVertical
 * deciding which is x and which is y. Positions are counted from the upper-left corner with y
 * downwards until PlaceChild turns them into anchored positions.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace qv {

void LayoutGroup::Awake() { RectTransform::Ensure(*GetNode()); }

RectTransform* LayoutGroup::Self() const { return RectTransform::Of(GetNode()); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (auto& child : GetNode()->Children()) {
        // Skipped children take up no slot, so the ones after them close the gap.
        if (!child->ActiveSelf() || child->IsBeingDestroyed()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::PlaceChild(RectTransform& child, Vec2 fromTopLeft, Vec2 size) const {
    const Vec2 pivot = child.Pivot();
    // With both anchors on the same point, the size delta is the child's full size.
    child.m_AnchorMin = child.m_AnchorMax = {0, 1};
    child.m_SizeDelta = size;
    // The anchored position is that of the pivot, with y upwards: a 100 by 40 child with pivot
    // (0.5, 0.5) placed at (10, 20) gets (60, -40).
    child.m_AnchoredPosition = {fromTopLeft.x + pivot.x * size.x, -(fromTopLeft.y + (1 - pivot.y) * size.y)};
    child.PlaceInParent();
}

namespace {
/// Along (main) or across (cross) the group's direction.
float Along(Vec2 v, bool vertical) { return vertical ? v.y : v.x; }
float Across(Vec2 v, bool vertical) { return vertical ? v.x : v.y; }
}  // namespace

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
    const bool vertical = IsVertical();
    const auto children = LayoutChildren();
    float main = 0, cross = 0;
    for (auto* c : children) {
        const Vec2 size = c->GetRect().Size();
        main += Along(size, vertical);
        cross = std::max(cross, Across(size, vertical));
    }
    // The empty check matters because size() is unsigned, and 0 - 1 would wrap to a huge number of
    // gaps.
    if (!children.empty()) main += m_Spacing * static_cast<float>(children.size() - 1);
    const Vec2 pad{static_cast<float>(m_Padding.Horizontal()), static_cast<float>(m_Padding.Vertical())};
    return vertical ? Vec2{cross + pad.x, main + pad.y} : Vec2{main + pad.x, cross + pad.y};
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
    RectTransform* self = Self();
    if (!self) return;
    const bool vertical = IsVertical();
    auto children = LayoutChildren();
    if (m_ReverseArrangement) std::reverse(children.begin(), children.end());
    const Vec2 room = self->GetRect().Size() -
                      Vec2{static_cast<float>(m_Padding.Horizontal()), static_cast<float>(m_Padding.Vertical())};
    const bool controlMain = vertical ? m_ChildControlHeight : m_ChildControlWidth;
    const bool controlCross = vertical ? m_ChildControlWidth : m_ChildControlHeight;
    const bool expandMain = vertical ? m_ChildForceExpandHeight : m_ChildForceExpandWidth;
    const bool expandCross = vertical ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    const float n = static_cast<float>(children.size());
    // What is left after the gaps, split equally: 320 of room with 3 children and spacing 10 gives
    // 300 / 3 = 100. Gaps wider than the room make it negative, hence the cut to 0 where it is
    // used.
    const float share = n > 0 ? (Along(room, vertical) - m_Spacing * (n - 1)) / n : 0;

    std::vector<Vec2> sizes;  // (main, cross)
    float total = 0;
    // Every child is measured before the first is placed, because the starting point depends on
    // the total length.
    for (auto* c : children) {
        const Vec2 current = c->GetRect().Size();
        float main = Along(current, vertical), cross = Across(current, vertical);
        if (controlMain && expandMain) main = std::max(0.0f, share);
        if (controlCross && expandCross) cross = Across(room, vertical);
        sizes.push_back({main, cross});
        total += main;
    }
    if (!children.empty()) total += m_Spacing * (n - 1);

    const float alignMain = vertical ? VerticalFractionFromTop(m_ChildAlignment) : HorizontalFraction(m_ChildAlignment);
    const float alignCross = vertical ? HorizontalFraction(m_ChildAlignment) : VerticalFractionFromTop(m_ChildAlignment);
    // Children too long for the room start at the padding edge whatever the alignment. The cross
    // offset below has no such limit and may be negative.
    float cursor = std::max(0.0f, Along(room, vertical) - total) * alignMain;
    for (size_t i = 0; i < children.size(); ++i) {
        const float main = sizes[i].x, cross = sizes[i].y;
        const float crossAt = (Across(room, vertical) - cross) * alignCross;
        const Vec2 at = vertical ? Vec2{m_Padding.left + crossAt, m_Padding.top + cursor}
                                 : Vec2{m_Padding.left + cursor, m_Padding.top + crossAt};
        PlaceChild(*children[i], at, vertical ? Vec2{cross, main} : Vec2{main, cross});
        cursor += main + m_Spacing;
    }
}

}  // namespace qv
