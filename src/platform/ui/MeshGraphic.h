#pragma once
// MeshGraphic: a graphic drawn from triangles of its own (a frame with a hole, a highlight),
// in canvas units of the node's own space (its pivot at the origin). Vertex colours multiply
// the graphic's colour. Subclasses may build the mesh in PopulateMesh instead and refuse hits
// in IsRaycastLocationValid (or set a raycast filter), so pointers pass through a hole.

#include <vector>

#include "platform/ui/Graphic.h"

namespace qv {

class MeshGraphic : public Graphic {
public:
    /// Replaces the mesh. Indices must come in triples and point at vertices; a bad mesh is
    /// logged and nothing is drawn.
    void SetMesh(std::vector<UiVertex> vertices, std::vector<int> indices);
    void ClearMesh() { m_mesh.Clear(); }
    const UiMesh& Mesh() const { return m_mesh; }

    void PopulateMesh(UiMesh& mesh) const override;

private:
    UiMesh m_mesh;
};

}  // namespace qv
