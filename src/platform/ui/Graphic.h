#pragma once
// Graphic: a widget that draws into its rectangle and can be hit by pointers.
//
// Drawing goes through the small Draw hook: the default builds a mesh (PopulateMesh, in canvas
// units of the node's own space), carries it to screen pixels and hands it to the draw context;
// Text overrides Draw to hand over a text instead. A plain Graphic draws its rectangle in its
// colour.
//
// Hit testing: a graphic is hit when it is a raycast target, active, inside the rectangle, and
// its filter agrees (IsRaycastLocationValid: the raycast filter hook, or an override in a
// subclass, such as a mask with a hole). Transparent graphics are hit too: a popup's clear mask
// still catches touches.

#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/ui/UiDrawContext.h"

namespace qv {

class Canvas;
class RectTransform;

/// Triangles of a graphic in its own space.
struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<int> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    /// Two triangles over `rect`, uv over `uv`.
    void AddQuad(const Rect& rect, Color color, const Rect& uv = {0, 0, 1, 1});
};

class Graphic : public Component {
public:
    Color m_Color{1, 1, 1, 1};
    bool m_RaycastTarget = true;

    Color GetColor() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool on) { m_RaycastTarget = on; }
    /// Multiplies the colour while drawing (buttons tint their graphic when pressed or disabled).
    Color Tint() const { return m_tint; }
    void SetTint(Color tint) { m_tint = tint; }
    /// The colour drawn: colour times tint (before the canvas groups' alpha).
    Color DrawColor() const;

    RectTransform* GetRectTransform() const;
    /// Screen-point test after the rectangle test; null: every point of the rectangle hits.
    void SetRaycastFilter(std::function<bool(Vec2 screenPoint)> filter) { m_raycastFilter = std::move(filter); }
    virtual bool IsRaycastLocationValid(Vec2 screenPoint) const;

    /// Draws the graphic; `groupAlpha` is what its canvas groups multiply the alpha by.
    virtual void Draw(UiDrawContext& context, float groupAlpha);
    /// The triangles to draw, in canvas units of the node's own space.
    virtual void PopulateMesh(UiMesh& mesh) const;
    /// Sprite handle for the triangles; null draws plain colour.
    virtual const void* SpriteHandle() const { return nullptr; }

    void Awake() override;

private:
    Color m_tint{1, 1, 1, 1};
    std::function<bool(Vec2)> m_raycastFilter;
};

/// Components on a graphic's node that may refuse a hit (besides the graphic's own filter).
class IRaycastFilter {
public:
    virtual ~IRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vec2 screenPoint) const = 0;
};

}  // namespace qv
