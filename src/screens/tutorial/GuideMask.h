#pragma once
// GuideMask: the lesson's dark overlay with one rectangular hole. It covers its whole rectangle
// except the hole and catches every touch outside the hole, so during a lesson only the element
// under the hole (a block, the picture button, the restart button) and the overlay's own
// children (the skip button) can be reached. Without a hole it covers everything.
//
//   mask->Init();                 // finds "TargetArea", hides the overlay
//   mask->Play(buttonRect);       // shows it, the hole over buttonRect
//   mask->Close();                // hides it
//
// The hole follows its target every frame (late update), so it stays on a block that is
// dragged. What is drawn and what is reachable are the same rectangle.

#include "platform/scene/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/MeshGraphic.h"
#include "platform/ui/UiTypes.h"

namespace qv {

class RectTransform;

class GuideMask : public MeshGraphic {
public:
    /// `_targetArea` <- the child "TargetArea" (when it is an interface rectangle); then Close().
    void Init();
    /// Hides the overlay.
    void Close();
    /// Shows the overlay and puts the hole on `target`. A target that cannot be placed (none,
    /// or scaled to nothing) closes the overlay instead.
    void Play(RectTransform* target);

    /// The hole in the mask's own space; empty when there is none.
    Rect Hole() const;
    /// The screen point reaches what lies below: it is inside the hole.
    bool PassesThrough(Vec2 screenPoint) const;

    bool IsRaycastLocationValid(Vec2 screenPoint) const override;
    void PopulateMesh(UiMesh& mesh) const override;
    void LateUpdate() override;

    /// The rectangle the hole follows (the TargetArea once Play ran); none when no hole.
    Ref<RectTransform> _target;
    /// The hole's lower-left and upper-right corners in the mask's own space.
    Vec2 _targetMin{0, 0};
    Vec2 _targetMax{0, 0};
    Ref<RectTransform> _targetArea;

private:
    /// Takes the hole's corners from the target again.
    void Refresh();
    /// The rectangle the area copies its place and size from.
    Ref<RectTransform> m_source;
};

}  // namespace qv
