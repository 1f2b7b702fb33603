#pragma once
// ObjectHelper, BoundsHelper, GUIHelper: tests on rectangles and layers, the first component of
// a type, the bounds of what a node draws or collides with, and the corners of a widget. Thin
// fronts over the engine layer (Node, Camera, RectTransform), under the names tools use.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/render/RenderTypes.h"
#include "platform/scene/Node.h"
#include "platform/ui/UiTypes.h"

namespace qv {

class Camera;
class WorldDrawable;

class ObjectHelper {
public:
    /// Whether what `renderer` draws lies, at least partly, in the camera's view.
    static bool IsVisibleFrom(const WorldDrawable& renderer, const Camera& camera);
    /// False when one rectangle lies wholly left, right, above or below the other; touching
    /// edges intersect.
    static bool Intersects(const Rect& thisRectangle, const Rect& otherRectangle);
    /// (mask AND 2^layer) > 0 in signed 32-bit arithmetic: layer 31 is never contained.
    static bool Contains(int32_t mask, int layer);
    static bool Contains(int32_t mask, const Node& node) { return Contains(mask, node.Layer()); }
    /// The node's first component of type T; null when it has none. Allocates nothing.
    template <class T>
    static T* GetComponentNoAlloc(const Node* obj) {
        return obj ? obj->GetComponent<T>() : nullptr;
    }
    static float NormalizeAngle(float angleInDegrees);
    /// Destroys every child of `node`, the last first (at the end of the frame).
    static void DestroyAllChildren(Node& node);
};

class BoundsHelper {
public:
    /// The world bounds of the node's own box collider, else the union of its descendants';
    /// else empty bounds at the origin.
    static Bounds GetColliderBounds(const Node& theObject);
    /// The world bounds of the node's own drawing, else the union of its descendants'; else
    /// empty bounds at the origin.
    static Bounds GetRendererBounds(const Node& theObject);
};

class VariousHelper {
public:
    /// The component of `destination` of `original`'s type (added when it has none), with every
    /// setting of `original` copied into it; null when the type is not registered or cannot be
    /// made. Settings are the registered fields (ComponentRegistry), which is what a template
    /// copy carries too.
    static Component* CopyComponent(const Component& original, Node& destination);
};

/// A component with no behaviour, for templates that mark an image node.
class ImageHelper : public Component {};

class GUIHelper {
public:
    /// The widget's corners in world space (lower-left, upper-left, upper-right, lower-right);
    /// nothing when the node has no interface rectangle.
    static std::optional<std::array<Vec2, 4>> GetWorldCorners(const Node& go);
};

}  // namespace qv
