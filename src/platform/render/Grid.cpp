/*
 * Converts between cells and positions by scaling with the cell size, then passing x and y through
 * the node's transform. Depth skips that transform: local z is just added to the node's z, and a
 * world point always converts back to cell z 0.
 */
#include "platform/render/Grid.h"

#include <cmath>

#include "platform/scene/Node.h"

namespace qv {

namespace {

// Floors rather than truncates, so -0.5 with size 1 falls in cell -1, not 0. A zero size, the
// default for z, gives cell 0.
int CellIndex(float value, float size) {
    return size != 0 ? static_cast<int>(std::floor(value / size)) : 0;
}

}  // namespace

Vec3 Grid::CellToLocal(CellPos cell) const {
    return {cell.x * m_CellSize.x, cell.y * m_CellSize.y, cell.z * m_CellSize.z};
}

CellPos Grid::LocalToCell(Vec3 local) const {
    return {CellIndex(local.x, m_CellSize.x), CellIndex(local.y, m_CellSize.y),
            CellIndex(local.z, m_CellSize.z)};
}

Vec3 Grid::CellToWorld(CellPos cell) const {
    const Vec3 local = CellToLocal(cell);
    const Vec2 world = GetNode()->TransformPoint(local.xy());
    return {world.x, world.y, GetNode()->Position().z + local.z};
}

CellPos Grid::WorldToCell(Vec3 world) const {
    const Vec2 local = GetNode()->InverseTransformPoint(world.xy());
    return LocalToCell({local.x, local.y, 0});
}

Vec3 Grid::GetCellCenterWorld(CellPos cell) const {
    const Vec3 local = CellToLocal(cell) + Vec3(m_CellSize.x * 0.5f, m_CellSize.y * 0.5f, 0);
    const Vec2 world = GetNode()->TransformPoint(local.xy());
    return {world.x, world.y, GetNode()->Position().z + local.z};
}

}  // namespace qv
