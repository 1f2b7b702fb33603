/*
 * Computes interface rectangles from their parents' and writes each pivot's place into its node's
 * local position. Reads that depend on placement, and the setters, go through UpdatePlacement,
 * which climbs to the top of the tree, places that one by its Canvas or in an empty rectangle, and
 * works down with PlaceIn. m_rect keeps the last result for the children to build on, and
 * m_written the local x and y last stored, so a direct move of the node shows as a difference.
 * World and screen results pass the fresh rectangle through the node's matrix.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiNodeParts.h"

namespace qv {

RectTransform::RectTransform() : m_parts(std::make_unique<UiNodeParts>()) {}
RectTransform::~RectTransform() = default;

UiNodeParts& RectTransform::CachedParts() const { return *m_parts; }

RectTransform* RectTransform::Of(const Node* node) { return node ? node->GetComponent<RectTransform>() : nullptr; }

RectTransform& RectTransform::Ensure(Node& node) {
    if (auto* rt = node.GetComponent<RectTransform>()) return *rt;
    return *node.AddComponent<RectTransform>();
}

void RectTransform::Awake() { UpdatePlacement(); }

const RectTransform* RectTransform::ParentRectTransform() const {
    const Node* parent = GetNode()->Parent();
    // Searching again while nothing is cached lets a RectTransform added to the same parent later
    // be found.
    if (parent != m_parentNode || !m_parentRt) {
        m_parentNode = parent;
        m_parentRt = parent ? parent->GetComponent<RectTransform>() : nullptr;
    }
    return m_parentRt.Get();
}

const Canvas* RectTransform::OwnCanvas() const {
    if (!m_canvas) m_canvas = GetNode()->GetComponent<Canvas>();
    Canvas* canvas = m_canvas.Get();
    // A disabled canvas counts as none, but its reference stays cached, so enabling it again takes
    // effect at the next call.
    return canvas && canvas->Enabled() ? canvas : nullptr;
}

void RectTransform::UpdatePlacement() const {
    // From the top of this interface tree down, so each parent's rectangle is fresh.
    thread_local std::vector<const RectTransform*> chain;
    // The vector keeps its storage between calls on this thread, so it must be emptied first.
    // Nothing reached from the placing below may call UpdatePlacement again, or it would overwrite
    // the chain in use.
    chain.clear();
    for (const RectTransform* rt = this; rt; rt = rt->ParentRectTransform()) chain.push_back(rt);
    const size_t count = chain.size();
    const RectTransform* top = chain[count - 1];
    const Canvas* canvas = top->OwnCanvas();
    if (canvas) canvas->PlaceRoot(*top);
    else top->PlaceIn(Rect{});
    // Starts at count - 2, just below the top, and ends at this node, index 0. With a chain of one
    // the body does not run.
    for (size_t i = count - 1; i-- > 0;) chain[i]->PlaceIn(chain[i + 1]->m_rect);
}

void RectTransform::PlaceInParent() const {
    // A parent's rectangle takes precedence: a Canvas on this node places it only when the parent
    // has no RectTransform.
    if (const RectTransform* parentRt = ParentRectTransform()) {
        PlaceIn(parentRt->m_rect);
    } else if (const Canvas* canvas = OwnCanvas()) {
        canvas->PlaceRoot(*this);
    } else {
        PlaceIn(Rect{});
    }
}

void RectTransform::PlaceIn(const Rect& parentRect) const {
    Node& node = *GetNode();
    const Vec3 local = node.LocalPosition();
    const Vec2 reference = AnchorReference(parentRect, m_AnchorMin, m_AnchorMax, m_Pivot);
    auto* self = const_cast<RectTransform*>(this);
    // m_written is unset before the first placement, so the node's initial position cannot replace
    // the anchored position from the settings. Afterwards a difference in x or y means a direct
    // move: with the reference at 50 and 60 written, a node now at 75 gets the anchored position
    // 25.
    if (m_written && (local.x != m_written->x || local.y != m_written->y))
        self->m_AnchoredPosition = local.xy() - reference;  // the node was moved directly
    const Vec2 pivotAt = reference + m_AnchoredPosition;
    node.SetLocalPosition({pivotAt.x, pivotAt.y, local.z});
    m_written = pivotAt;
    // Anchors 0 to 1 in a parent 200 wide with a size delta of -20 give 180; equal anchors cancel
    // the parent's size and leave the size delta alone.
    const Vec2 size = MulEach(m_AnchorMax - m_AnchorMin, parentRect.Size()) + m_SizeDelta;
    m_rect = LocalRect(size, m_Pivot);
}

Vec2 RectTransform::AnchoredPosition() const {
    UpdatePlacement();
    return m_AnchoredPosition;
}

Vec2 RectTransform::OffsetMin() const {
    UpdatePlacement();
    return OffsetMinOf(m_AnchoredPosition, m_SizeDelta, m_Pivot);
}

Vec2 RectTransform::OffsetMax() const {
    UpdatePlacement();
    return OffsetMaxOf(m_AnchoredPosition, m_SizeDelta, m_Pivot);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Change([&] {
        // The opposite corner is worked out from the current settings and stays put. With pivot
        // 0.5 and offsets 0 and 100, setting the minimum to 20 gives size delta 80 and anchored
        // position 60, so the maximum is still 60 + 40 = 100.
        const auto p = PlacementFromOffsets(v, OffsetMaxOf(m_AnchoredPosition, m_SizeDelta, m_Pivot), m_Pivot);
        m_AnchoredPosition = p.anchoredPosition;
        m_SizeDelta = p.sizeDelta;
    });
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Change([&] {
        const auto p = PlacementFromOffsets(OffsetMinOf(m_AnchoredPosition, m_SizeDelta, m_Pivot), v, m_Pivot);
        m_AnchoredPosition = p.anchoredPosition;
        m_SizeDelta = p.sizeDelta;
    });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Change([&] {
        const Node* parent = GetNode()->Parent();
        const RectTransform* parentRt = parent ? parent->GetComponent<RectTransform>() : nullptr;
        // Change has just updated the whole chain, so the parent's m_rect is current here.
        const Vec2 parentSize = parentRt ? parentRt->m_rect.Size() : Vec2{};
        // For 120 units with anchors 0.25 to 0.75 in a parent 200 wide, the anchors already cover
        // 100 and the size delta becomes 20.
        if (axis == Axis::Horizontal) m_SizeDelta.x = size - (m_AnchorMax.x - m_AnchorMin.x) * parentSize.x;
        else m_SizeDelta.y = size - (m_AnchorMax.y - m_AnchorMin.y) * parentSize.y;
    });
}

void RectTransform::FillParent() {
    Change([&] {
        m_AnchorMin = {0, 0};
        m_AnchorMax = {1, 1};
        m_AnchoredPosition = {0, 0};
        m_SizeDelta = {0, 0};
    });
}

void RectTransform::SetParentKeepingRect(Node* parent) {
    // Read before the parent and anchors change, since both feed into the size.
    const Vec2 size = GetRect().Size();
    const RectTransform* parentRt = Of(parent);
    if (parentRt) parentRt->UpdatePlacement();  // both ends current: the world position holds
    Node& node = *GetNode();
    node.SetParent(parent, true);
    // With both anchors on one point the parent's size no longer counts, so the size delta is the
    // size itself.
    m_AnchorMin = m_AnchorMax = {0.5f, 0.5f};
    m_SizeDelta = size;
    const Rect parentRect = parentRt ? parentRt->m_rect : Rect{};
    m_AnchoredPosition = node.LocalPosition().xy() - AnchorReference(parentRect, m_AnchorMin, m_AnchorMax, m_Pivot);
    // The anchored position above already accounts for this place, so it is recorded as written
    // and the next placement does not take it for a direct move.
    m_written = node.LocalPosition().xy();
}

Rect RectTransform::GetRect() const {
    UpdatePlacement();
    return m_rect;
}

void RectTransform::GetWorldCorners(Vec2 (&corners)[4]) const {
    const Rect r = GetRect();
    // The matrix is read after GetRect, because bringing the rectangle up to date can change the
    // local positions it is built from.
    const Affine2 m = GetNode()->LocalToWorld();
    corners[0] = m.Apply(r.Min());
    corners[1] = m.Apply({r.x, r.YMax()});
    corners[2] = m.Apply(r.Max());
    corners[3] = m.Apply({r.XMax(), r.y});
}

Rect RectTransform::ScreenRect() const {
    Vec2 corners[4];
    GetWorldCorners(corners);
    return BoundsOf(corners);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    UpdatePlacement();
    return GetNode()->LocalToWorld().Inverse().Apply(screenPoint);
}

bool RectTransform::TryScreenToLocal(Vec2 screenPoint, Vec2& local) const {
    UpdatePlacement();
    const Affine2 m = GetNode()->LocalToWorld();
    // A zero determinant means the matrix flattens the plane, so it has no inverse.
    if (m.a * m.d - m.b * m.c == 0) return false;
    local = m.Inverse().Apply(screenPoint);
    return true;
}

Rect RectTransform::RectIn(const RectTransform& space) const {
    Vec2 corners[4];
    GetWorldCorners(corners);
    // The other rectangle may sit in a branch that updating this one did not reach, so it is
    // brought up to date before its matrix is read.
    space.UpdatePlacement();
    const Affine2 toSpace = space.GetNode()->LocalToWorld().Inverse();
    for (auto& c : corners) c = toSpace.Apply(c);
    return BoundsOf(corners);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    const Rect r = GetRect();
    return r.Contains(GetNode()->LocalToWorld().Inverse().Apply(screenPoint));
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    // Each canvas met on the way up replaces the one before, so the last found is the outermost.
    // Disabled ones count too, unlike in OwnCanvas.
    for (const Node* n = GetNode(); n; n = n->Parent())
        if (auto* c = n->GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace qv
