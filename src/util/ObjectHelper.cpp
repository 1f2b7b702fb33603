/*
 * Answers questions about scene nodes (view, layer, bounds, widget corners) and makes two kinds of
 * change: destroying children and copying a component's settings. The two bounds queries share one
 * walk, OwnElseDescendants, and differ just in the function that measures a single node. That
 * function returns an empty optional when the node has nothing to measure, and this sends the walk
 * on to the descendants. No state is kept here between calls.
 */
#include "util/ObjectHelper.h"

#include <algorithm>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/WorldDrawable.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "util/MathsHelper.h"

namespace qv {
namespace {

Bounds Union(const Bounds& a, const Bounds& b) {
    const Vec3 lo{std::min(a.Min().x, b.Min().x), std::min(a.Min().y, b.Min().y), std::min(a.Min().z, b.Min().z)};
    const Vec3 hi{std::max(a.Max().x, b.Max().x), std::max(a.Max().y, b.Max().y), std::max(a.Max().z, b.Max().z)};
    return Bounds::FromMinMax(lo, hi);
}

/// Own bounds when `own` has some, else the union over the descendants, else empty at the origin.
template <class Of>
Bounds OwnElseDescendants(const Node& node, Of boundsOf) {
    // The node's own bounds end the search, so children reaching beyond them are not counted.
    if (auto own = boundsOf(node)) return *own;
    // Stays empty until a descendant is measured. Starting from a default Bounds would pull the
    // origin into the union.
    std::optional<Bounds> all;
    std::vector<const Node*> todo;
    for (const auto& child : node.Children()) todo.push_back(child.get());
    // Depth first with an explicit stack; the visiting order does not change a union. Unlike the
    // starting node, a descendant with bounds of its own still has its children visited.
    while (!todo.empty()) {
        const Node* n = todo.back();
        todo.pop_back();
        if (auto b = boundsOf(*n)) all = all ? Union(*all, *b) : *b;
        for (const auto& child : n->Children()) todo.push_back(child.get());
    }
    return all.value_or(Bounds{});
}

// Transforms all four corners because rotation can move any of them to the outside. With half
// sizes of 1 and a 45 degree turn, (-1,-1) and (1,1) land on x = 0, so those two alone would give
// a box without width.
std::optional<Bounds> BoxBounds(const Node& node) {
    const auto* box = node.GetComponent<BoxCollider2D>();
    if (!box) return std::nullopt;
    const Vec2 half = box->Size() * 0.5f;
    const Vec2 o = box->Offset();
    const std::array<Vec2, 4> corners = {node.TransformPoint(o + Vec2{-half.x, -half.y}),
                                         node.TransformPoint(o + Vec2{-half.x, half.y}),
                                         node.TransformPoint(o + Vec2{half.x, half.y}),
                                         node.TransformPoint(o + Vec2{half.x, -half.y})};
    // The corners are flat, so the depth comes from the node's position.
    return Bounds::AroundCorners(corners, node.Position().z);
}

std::optional<Bounds> DrawnBounds(const Node& node) {
    const auto* drawable = node.GetComponent<WorldDrawable>();
    if (!drawable) return std::nullopt;
    return drawable->WorldBounds();
}

}  // namespace

bool ObjectHelper::IsVisibleFrom(const WorldDrawable& renderer, const Camera& camera) {
    // An orthographic camera sees the box between its viewport's corners.
    const Vec3 lo = camera.ViewportToWorldPoint({0, 0, 0});
    const Vec3 hi = camera.ViewportToWorldPoint({1, 1, 0});
    const Bounds b = renderer.WorldBounds();
    // Min and max put the view's corners in order whichever way round they arrive. Depth is not
    // compared: x and y alone decide.
    return Intersects(Rect::MinMax({std::min(lo.x, hi.x), std::min(lo.y, hi.y)}, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)}),
                      Rect::MinMax({b.Min().x, b.Min().y}, {b.Max().x, b.Max().y}));
}

bool ObjectHelper::Intersects(const Rect& a, const Rect& b) {
    // A gap on one axis is enough to part them. The strict < matters: spans 0..2 and 2..5 test 2 <
    // 2, which is no gap.
    const bool apart = a.XMax() < b.x || b.XMax() < a.x || a.YMax() < b.y || b.YMax() < a.y;
    return !apart;
}

// Mask 5 holds layers 0 and 2: layer 2 gives 5 & 4 = 4, layer 1 gives 0. The layer is wrapped to
// 0..31 before the shift, so 32 tests bit 0.
bool ObjectHelper::Contains(int32_t mask, int layer) {
    // 2^layer as a signed 32-bit number: bit 31 is negative, so it never counts.
    const auto bit = static_cast<int32_t>(uint32_t{1} << (static_cast<unsigned>(layer) & 31u));
    return (mask & bit) > 0;
}

float ObjectHelper::NormalizeAngle(float angleInDegrees) { return NumberHelper::NormalizeAngle(angleInDegrees); }

void ObjectHelper::DestroyAllChildren(Node& node) {
    Scene* scene = node.GetScene();
    // Counting down keeps the remaining indices valid even if a child leaves the list during the
    // loop. The test comes before the decrement, so zero children means no pass. A node outside a
    // scene is left as it is.
    for (size_t i = node.ChildCount(); i-- > 0;) {
        Node* child = node.GetChild(i);
        if (scene) scene->Destroy(child);
    }
}

Component* VariousHelper::CopyComponent(const Component& original, Node& destination) {
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    const ComponentType* type = registry.TypeOf(original);
    if (!type) return nullptr;
    Component* copy = nullptr;
    // Compares registered types, so a component registered under a derived type is no match. The
    // loop runs to the end: with several matches the last one receives the settings.
    for (const auto& c : destination.Components())
        if (registry.TypeOf(*c) == type) copy = c.get();
    if (!copy) {
        std::unique_ptr<Component> made = registry.Create(type->name);
        if (!made) return nullptr;
        // Ownership passes to the destination; `copy` is a plain pointer to a component it holds.
        copy = destination.AddComponent(std::move(made));
    }
    const CloneMap references;  // references keep pointing where the original's do
    // The destination keeps its own "name", and fields registered without a copy function are
    // skipped.
    for (const FieldInfo* field : registry.AllFields(*type))
        if (field->name != "name" && field->copy) field->copy(original, *copy, references);
    return copy;
}

Bounds BoundsHelper::GetColliderBounds(const Node& theObject) { return OwnElseDescendants(theObject, BoxBounds); }

Bounds BoundsHelper::GetRendererBounds(const Node& theObject) { return OwnElseDescendants(theObject, DrawnBounds); }

std::optional<std::array<Vec2, 4>> GUIHelper::GetWorldCorners(const Node& go) {
    const RectTransform* rect = RectTransform::Of(&go);
    if (!rect) return std::nullopt;
    Vec2 corners[4];
    rect->GetWorldCorners(corners);
    return std::array<Vec2, 4>{corners[0], corners[1], corners[2], corners[3]};
}

}  // namespace qv
