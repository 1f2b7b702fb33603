#pragma once
// TilemapCollider2D: one solid block per filled cell of a tile map, in the node's local space
// (cell (x, y) covers [x * w, (x + 1) * w] x [y * h, (y + 1) * h] for a cell size (w, h), shifted
// by Offset()). Neighbouring cells are merged into rectangles (rows first, then equal rows
// stacked), so a ground row or a wall column is one box and bodies slide over it smoothly.
//
// The tile map feeds it: set the cell size and the filled cells, as a whole or one at a time.
// Changes are applied at the next physics sync, all of a frame's changes at once.

#include <vector>

#include "platform/physics/Collider2D.h"

namespace qv {

class TilemapCollider2D : public Collider2D {
public:
    Vec2 CellSize() const { return m_CellSize; }
    /// Both sides positive and finite.
    void SetCellSize(Vec2 size);
    /// Replaces every cell.
    void SetSolidCells(Vec2 cellSize, std::vector<TileCell> cells);
    void SetCell(TileCell cell, bool solid);
    bool HasCell(TileCell cell) const;
    void ClearCells();
    /// The filled cells, sorted by column then row, without duplicates.
    const std::vector<TileCell>& Cells() const;
    /// The rectangles the cells are merged into.
    std::vector<CellRect> Rectangles() const { return MergeCells(Cells()); }

    void BuildPieces(std::vector<ConvexPiece>& pieces, std::string& problem) const override;

private:
    friend void RegisterPhysicsComponents();
    void Normalize() const;

    Vec2 m_CellSize{1, 1};
    mutable std::vector<TileCell> m_Cells;
    mutable bool m_sorted = false;
};

}  // namespace qv
