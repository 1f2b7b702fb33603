/*
 * Builds a rectangle mesh in the node's own space, then carries it to screen pixels and fades it
 * by the group alpha before handing it to the draw context. Awake ensures the RectTransform that
 * the default mesh takes its rectangle from; without one the mesh stays empty and Draw returns
 * early.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace qv {

void UiMesh::AddQuad(const Rect& r, Color color, const Rect& uv) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back({{r.x, r.y}, color, {uv.x, uv.y}});
    vertices.push_back({{r.x, r.YMax()}, color, {uv.x, uv.YMax()}});
    vertices.push_back({{r.XMax(), r.YMax()}, color, {uv.XMax(), uv.YMax()}});
    vertices.push_back({{r.XMax(), r.y}, color, {uv.XMax(), uv.y}});
    // The triangles share the diagonal from corner 0 to corner 2. Adding base lets quads pile up
    // in one mesh: a second one uses vertices 4 to 7.
    for (int i : {0, 1, 2, 2, 3, 0}) indices.push_back(base + i);
}

void Graphic::Awake() { RectTransform::Ensure(*GetNode()); }

RectTransform* Graphic::GetRectTransform() const { return RectTransform::Of(GetNode()); }

Color Graphic::DrawColor() const { return MulColor(m_Color, m_tint); }

bool Graphic::IsRaycastLocationValid(Vec2 screenPoint) const {
    return !m_raycastFilter || m_raycastFilter(screenPoint);
}

void Graphic::PopulateMesh(UiMesh& mesh) const {
    if (const RectTransform* rt = GetRectTransform()) mesh.AddQuad(rt->GetRect(), DrawColor());
}

void Graphic::Draw(UiDrawContext& context, float groupAlpha) {
    UiMesh mesh;
    PopulateMesh(mesh);
    if (mesh.vertices.empty() || mesh.indices.empty()) return;
    const Affine2 toScreen = GetNode()->LocalToWorld();
    for (auto& v : mesh.vertices) {
        v.position = toScreen.Apply(v.position);
        v.color.a *= groupAlpha;
    }
    context.DrawTriangles(SpriteHandle(), mesh.vertices, mesh.indices);
}

}  // namespace qv
