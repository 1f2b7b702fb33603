#include "screens/tutorial/GuideMask.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace qv {
namespace {

bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

}  // namespace

void GuideMask::Init() {
    _targetArea = nullptr;
    if (Node* area = GetNode()->Find("TargetArea")) _targetArea = RectTransform::Of(area);
    Close();
}

void GuideMask::Close() { GetNode()->SetActive(false); }

void GuideMask::Play(RectTransform* target) {
    GetNode()->SetActive(true);
    RectTransform* own = GetRectTransform();
    if (!target || !own) {
        Close();
        return;
    }
    const Rect placed = target->RectIn(*own);
    if (!Finite(placed) || placed.IsEmpty()) {
        Close();
        return;
    }
    m_source = target;
    if (RectTransform* area = _targetArea.Get()) {
        // The area takes the target's place and size, in the mask's own space.
        area->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        area->SetPivot({0.5f, 0.5f});
        area->SetSizeDelta(placed.Size());
        area->SetAnchoredPosition(placed.Center() - own->GetRect().Center());
        _target = area;
    } else {
        _target = target;
    }
    Refresh();
}

void GuideMask::LateUpdate() {
    // The target may have moved (a dragged block): the area follows it.
    RectTransform* source = m_source.Get();
    RectTransform* own = GetRectTransform();
    RectTransform* area = _targetArea.Get();
    if (source && own && area && _target.Get() == area && source->GetNode()->ActiveInHierarchy()) {
        const Rect placed = source->RectIn(*own);
        if (Finite(placed) && !placed.IsEmpty()) {
            area->SetSizeDelta(placed.Size());
            area->SetAnchoredPosition(placed.Center() - own->GetRect().Center());
        }
    }
    Refresh();
}

void GuideMask::Refresh() {
    Vec2 min{0, 0}, max{0, 0};
    RectTransform* target = _target.Get();
    RectTransform* own = GetRectTransform();
    if (target && own && target->GetNode()->ActiveInHierarchy()) {
        // A hole reaching past the mask's edge is cut at the edge, so the frame stays whole.
        const Rect bounds = target->RectIn(*own).Intersect(own->GetRect());
        if (Finite(bounds) && !bounds.IsEmpty()) {
            min = bounds.Min();
            max = bounds.Max();
        }
    }
    _targetMin = min;
    _targetMax = max;
}

Rect GuideMask::Hole() const { return Rect::MinMax(_targetMin, _targetMax); }

bool GuideMask::PassesThrough(Vec2 screenPoint) const {
    const Rect hole = Hole();
    if (hole.IsEmpty()) return false;
    const RectTransform* own = GetRectTransform();
    Vec2 local;
    return own && own->TryScreenToLocal(screenPoint, local) && hole.Contains(local);
}

bool GuideMask::IsRaycastLocationValid(Vec2 screenPoint) const {
    return !PassesThrough(screenPoint) && MeshGraphic::IsRaycastLocationValid(screenPoint);
}

void GuideMask::PopulateMesh(UiMesh& mesh) const {
    const RectTransform* own = GetRectTransform();
    if (!own) return;
    const Rect r = own->GetRect();
    const Color c = DrawColor();
    const Vec2 lo = r.Min(), hi = r.Max();
    // Outer corners, then the hole's; with no hole both inner corners sit at the centre of
    // the mask's own space and the frame covers everything.
    const Vec2 points[8] = {
        {lo.x, lo.y},                 // 0 outer bottom-left
        {_targetMin.x, _targetMin.y},  // 1 inner bottom-left
        {_targetMax.x, _targetMin.y},  // 2 inner bottom-right
        {hi.x, lo.y},                 // 3 outer bottom-right
        {_targetMax.x, _targetMax.y},  // 4 inner top-right
        {hi.x, hi.y},                 // 5 outer top-right
        {_targetMin.x, _targetMax.y},  // 6 inner top-left
        {lo.x, hi.y},                 // 7 outer top-left
    };
    for (const Vec2& p : points) mesh.vertices.push_back({p, c, {0, 0}});
    mesh.indices = {0, 1, 2, 2, 3, 0, 3, 2, 4, 4, 5, 3, 6, 7, 5, 5, 4, 6, 7, 6, 1, 1, 0, 7};
}

}  // namespace qv
