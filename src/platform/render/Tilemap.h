#pragma once
// Tilemap: tiles at integer cells of the Grid on its node or above it (cell size 1 when there
// is none), laid out in its own node's space and drawn as sprites: each tile's sprite has its
// pivot at the cell's anchor point (the centre by default) and its own size.
//
// Physics reads the solid cells (SolidCells) and rebuilds its collider when Revision() changes.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/render/Tile.h"
#include "platform/render/WorldDrawable.h"

namespace qv {

class Grid;

class Tilemap : public WorldDrawable {
public:
    /// Puts `tile` at `cell`; null clears the cell.
    void SetTile(CellPos cell, TilePtr tile);
    void ClearTile(CellPos cell) { SetTile(cell, nullptr); }
    TilePtr GetTile(CellPos cell) const;
    bool HasTile(CellPos cell) const { return m_tiles.count(cell) != 0; }
    void ClearAllTiles();
    size_t TileCount() const { return m_tiles.size(); }
    const std::map<CellPos, TilePtr>& Tiles() const { return m_tiles; }

    /// Cells whose tile is solid (collider type other than None), bottom row first.
    std::vector<CellPos> SolidCells() const;
    /// Grows on every change of a cell.
    uint64_t Revision() const { return m_revision; }

    /// The cell size of the grid it belongs to.
    Vec3 CellSize() const;
    /// Bottom-left corner of a cell in world space.
    Vec3 CellToWorld(CellPos cell) const;
    CellPos WorldToCell(Vec3 world) const;
    Vec3 GetCellCenterWorld(CellPos cell) const;

    Bounds WorldBounds() const override;
    void Draw(Renderer& renderer, const CameraView& view) override;

    Color m_Color{1, 1, 1, 1};
    /// Where in a cell a tile's sprite pivot sits, in cells ((0.5, 0.5): the centre).
    Vec3 m_TileAnchor{0.5f, 0.5f, 0};

private:
    const Grid* FindGrid() const;
    Vec2 CellToLocal(CellPos cell) const;

    std::map<CellPos, TilePtr> m_tiles;
    uint64_t m_revision = 0;
};

}  // namespace qv
