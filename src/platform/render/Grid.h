#pragma once
// Grid: the cell layout shared by the tile maps on the nodes below it. Cell (x, y) has its
// bottom-left corner at (x * cellSize.x, y * cellSize.y) in the space of the tile map's node.

#include "platform/render/RenderTypes.h"
#include "platform/scene/Component.h"

namespace qv {

class Node;

class Grid : public Component {
public:
    Vec3 CellSize() const { return m_CellSize; }
    void SetCellSize(Vec3 size) { m_CellSize = size; }

    /// Bottom-left corner of a cell in the grid node's local space.
    Vec3 CellToLocal(CellPos cell) const;
    /// The cell holding a point of the local space.
    CellPos LocalToCell(Vec3 local) const;
    Vec3 CellToWorld(CellPos cell) const;
    CellPos WorldToCell(Vec3 world) const;
    Vec3 GetCellCenterWorld(CellPos cell) const;

    Vec3 m_CellSize{1, 1, 0};
};

}  // namespace qv
