#pragma once
// Layout groups: place the active children of a node (those with a RectTransform) in rows,
// columns or a grid. A group sets each child's anchors to its own upper-left corner, its size
// and its anchored position; the child's pivot is kept. Groups run after the frame's late
// updates and before hit testing and drawing (Canvas::ForceUpdateCanvases runs them at once).
//
// HorizontalLayoutGroup / VerticalLayoutGroup: children side by side (or stacked from the top)
// with spacing, inside the padding; the block of children is aligned by childAlignment. Child
// sizes are kept unless the group controls them: a controlled size is the equal share of the
// room when forced to expand, else kept.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/UiTypes.h"

namespace qv {

class RectTransform;

class LayoutGroup : public Component {
public:
    RectOffset m_Padding;
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;

    /// Places the children now.
    virtual void ApplyLayout() = 0;
    /// The size the children need, padding included (for a ContentSizeFitter).
    virtual Vec2 PreferredSize() = 0;

    void Awake() override;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform* Self() const;
    /// Puts `child` at (x, y) from this rectangle's upper-left corner (y downwards), `size` big.
    void PlaceChild(RectTransform& child, Vec2 fromTopLeft, Vec2 size) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float m_Spacing = 0;
    bool m_ChildControlWidth = false;
    bool m_ChildControlHeight = false;
    bool m_ChildForceExpandWidth = false;
    bool m_ChildForceExpandHeight = false;
    bool m_ReverseArrangement = false;

    void ApplyLayout() override;
    Vec2 PreferredSize() override;

protected:
    virtual bool IsVertical() const = 0;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool IsVertical() const override { return true; }
};

}  // namespace qv
