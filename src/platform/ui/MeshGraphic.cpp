/*
 * Stores a mesh handed in by the caller and copies it out tinted on each PopulateMesh call, so the
 * stored colours stay as given and a new tint shows at the next draw.
 */
#include "platform/ui/MeshGraphic.h"

#include "platform/app/Log.h"
#include "platform/scene/Node.h"

namespace qv {

void MeshGraphic::SetMesh(std::vector<UiVertex> vertices, std::vector<int> indices) {
    bool good = indices.size() % 3 == 0;
    // Indices are checked only here; PopulateMesh passes them on as they are. Two empty lists pass
    // the check and draw nothing.
    for (int i : indices) good = good && i >= 0 && static_cast<size_t>(i) < vertices.size();
    if (!good) {
        const std::string where = GetNode() ? GetNode()->Path() : std::string("?");
        Log::Error("MeshGraphic '" + where + "': " + std::to_string(indices.size()) +
                   " indices that are not triangles of its " + std::to_string(vertices.size()) +
                   " vertices; nothing is drawn");
        m_mesh.Clear();
        return;
    }
    m_mesh.vertices = std::move(vertices);
    m_mesh.indices = std::move(indices);
}

void MeshGraphic::PopulateMesh(UiMesh& mesh) const {
    const Color tint = DrawColor();
    mesh.vertices.reserve(m_mesh.vertices.size());
    for (UiVertex v : m_mesh.vertices) {
        v.color = MulColor(v.color, tint);
        mesh.vertices.push_back(v);
    }
    mesh.indices = m_mesh.indices;
}

}  // namespace qv
