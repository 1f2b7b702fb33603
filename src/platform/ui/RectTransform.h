#pragma once
// RectTransform: the rectangle of an interface node, placed by anchors in its parent's rectangle.
//
// The settings are the anchors (fractions of the parent's rectangle), the pivot (a fraction of
// its own rectangle: the point it is placed by, rotates and scales about), the anchored position
// (where the pivot sits relative to the anchor reference point) and the size delta (RectLayout.h
// has the formulas). Offsets min/max are another view of the same two settings.
//
// The node's local position follows: whenever the rectangle is read it is brought up to date
// from the top of its interface tree down, and the pivot's place is written into the node's
// local x and y (z is left alone). Moving the node directly (SetPosition, SetLocalPosition,
// re-parenting with the world position kept) is taken in as a new anchored position at the next
// read. Rotation and scale stay the node's own. Settings written straight into the fields take
// effect at the next read of the rectangle (or the frame's layout pass); the setters apply at
// once.
//
// Units are canvas units; under a screen canvas, world corners are screen pixels (origin at the
// bottom-left). A RectTransform whose parent node has none is placed in an empty rectangle at
// the parent's origin; the root of a canvas is placed by its Canvas.
//
// Sections: look-up | placement | results

#include <memory>
#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/RectLayout.h"

namespace qv {

class Canvas;
class Node;
struct UiNodeParts;

enum class Axis : int { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
public:
    RectTransform();
    ~RectTransform() override;

    // ---- settings (read from templates; at run time prefer the calls below) ------------------
    Vec2 m_AnchorMin{0.5f, 0.5f};
    Vec2 m_AnchorMax{0.5f, 0.5f};
    Vec2 m_AnchoredPosition{0, 0};
    Vec2 m_SizeDelta{100, 100};
    Vec2 m_Pivot{0.5f, 0.5f};

    // ---- look-up ------------------------------------------------------------------------------
    static RectTransform* Of(const Node* node);
    /// The node's RectTransform, added when it has none.
    static RectTransform& Ensure(Node& node);

    // ---- placement ----------------------------------------------------------------------------
    Vec2 AnchorMin() const { return m_AnchorMin; }
    Vec2 AnchorMax() const { return m_AnchorMax; }
    Vec2 Pivot() const { return m_Pivot; }
    Vec2 SizeDelta() const { return m_SizeDelta; }
    /// Takes in a direct move of the node first.
    Vec2 AnchoredPosition() const;
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;

    void SetAnchorMin(Vec2 v) { Change([&] { m_AnchorMin = v; }); }
    void SetAnchorMax(Vec2 v) { Change([&] { m_AnchorMax = v; }); }
    void SetAnchors(Vec2 min, Vec2 max) { Change([&] { m_AnchorMin = min; m_AnchorMax = max; }); }
    void SetPivot(Vec2 v) { Change([&] { m_Pivot = v; }); }
    void SetSizeDelta(Vec2 v) { Change([&] { m_SizeDelta = v; }); }
    void SetAnchoredPosition(Vec2 v) { Change([&] { m_AnchoredPosition = v; }); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    /// Makes the rectangle `size` long on `axis` with the anchors it has.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Fills the parent: anchors (0, 0) to (1, 1), offsets zero.
    void FillParent();
    /// Moves the node under `parent` keeping its rectangle where it is on screen: its anchors
    /// become a point (the parent's centre) and its size what it was. For unrotated nodes.
    void SetParentKeepingRect(Node* parent);

    // ---- results ------------------------------------------------------------------------------
    /// The rectangle in its own space (the pivot at the origin), canvas units.
    Rect GetRect() const;
    Vec2 Size() const { return GetRect().Size(); }
    /// Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec2 (&corners)[4]) const;
    /// The axis-aligned bounds of the world corners (screen pixels under a screen canvas).
    Rect ScreenRect() const;
    /// True when the screen point falls inside the (possibly rotated) rectangle.
    bool ContainsScreenPoint(Vec2 screenPoint) const;
    /// The screen point in this rectangle's own space (the space of GetRect()).
    Vec2 ScreenToLocal(Vec2 screenPoint) const;
    /// The same; false (and `local` untouched) when the node is scaled to nothing.
    bool TryScreenToLocal(Vec2 screenPoint, Vec2& local) const;
    /// This rectangle's bounds in the own space of `space` (a hole in a mask, for instance).
    Rect RectIn(const RectTransform& space) const;
    /// The outermost canvas above (or on) this node; null when none.
    Canvas* RootCanvas() const;

    /// The record of the node's interface components (UiNodeParts.h keeps it up to date).
    UiNodeParts& CachedParts() const;

    /// Brings this rectangle and every one above it up to date (the reads above do it).
    void UpdatePlacement() const;
    /// Places only this node, in its parent's rectangle as last computed: for passes that go
    /// down a tree and have placed the parent already.
    void PlaceInParent() const;
    void Awake() override;

private:
    friend class Canvas;
    template <class Fn>
    void Change(Fn&& fn) {
        UpdatePlacement();
        fn();
        UpdatePlacement();
    }
    /// Places this node in `parentRect` (its parent's own space).
    void PlaceIn(const Rect& parentRect) const;
    /// The parent node's RectTransform and this node's own Canvas, remembered between reads
    /// (looked up again when the parent changes or nothing was found).
    const RectTransform* ParentRectTransform() const;
    const Canvas* OwnCanvas() const;

    mutable Rect m_rect;
    mutable std::optional<Vec2> m_written;  ///< the local x, y written last; unset: never placed
    mutable const Node* m_parentNode = nullptr;
    mutable Ref<RectTransform> m_parentRt;
    mutable Ref<Canvas> m_canvas;
    std::unique_ptr<UiNodeParts> m_parts;
};

}  // namespace qv
