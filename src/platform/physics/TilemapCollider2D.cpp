/*
 * Keeps the filled cells of a tile map as one list and turns them into boxes for the solver.
 * Writers change the list or the cell size and call ShapeChanged(); lookups go through Normalize()
 * first, since binary search needs sorted cells. BuildPieces() reports either a problem text or a
 * quad for each merged rectangle, never both.
 */
#include "platform/physics/TilemapCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsText.h"

namespace qv {

namespace {
bool ByColumnThenRow(TileCell a, TileCell b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }
}  // namespace

void TilemapCollider2D::Normalize() const {
    // Cells may also have been written by a template or a copy, unsorted.
    if (m_sorted && std::is_sorted(m_Cells.begin(), m_Cells.end(), ByColumnThenRow)) return;
    std::sort(m_Cells.begin(), m_Cells.end(), ByColumnThenRow);
    // unique() drops only equal neighbours, so it has to follow the sort.
    m_Cells.erase(std::unique(m_Cells.begin(), m_Cells.end()), m_Cells.end());
    m_sorted = true;
}

void TilemapCollider2D::SetCellSize(Vec2 size) {
    m_CellSize = size;
    ShapeChanged();
}

void TilemapCollider2D::SetSolidCells(Vec2 cellSize, std::vector<TileCell> cells) {
    m_CellSize = cellSize;
    m_Cells = std::move(cells);
    m_sorted = false;
    ShapeChanged();
}

void TilemapCollider2D::SetCell(TileCell cell, bool solid) {
    Normalize();
    // Finds the cell itself or the place where it belongs, so inserting there keeps the list
    // sorted and m_sorted stays true.
    auto it = std::lower_bound(m_Cells.begin(), m_Cells.end(), cell, ByColumnThenRow);
    const bool present = it != m_Cells.end() && *it == cell;
    if (present == solid) return;
    if (solid)
        m_Cells.insert(it, cell);
    else
        m_Cells.erase(it);
    ShapeChanged();
}

bool TilemapCollider2D::HasCell(TileCell cell) const {
    Normalize();
    return std::binary_search(m_Cells.begin(), m_Cells.end(), cell, ByColumnThenRow);
}

void TilemapCollider2D::ClearCells() {
    if (m_Cells.empty()) return;
    m_Cells.clear();
    ShapeChanged();
}

const std::vector<TileCell>& TilemapCollider2D::Cells() const {
    Normalize();
    return m_Cells;
}

void TilemapCollider2D::BuildPieces(std::vector<ConvexPiece>& pieces, std::string& problem) const {
    const Vec2 c = m_CellSize;
    const Vec2 o = Offset();
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !(c.x > 0) || !(c.y > 0)) {
        problem = "its cell size " + Num(c) + " is not usable";
        return;
    }
    if (!std::isfinite(o.x) || !std::isfinite(o.y)) {
        problem = "its offset is not a finite number";
        return;
    }
    if (Cells().empty()) {
        problem = "has no filled cells";
        return;
    }
    for (const CellRect& r : Rectangles()) {
        // x1 and y1 name the last filled column and row, hence the + 1: columns 2 to 4 at width
        // 0.5 and offset 0 span 1 to 2.5.
        const float x0 = o.x + static_cast<float>(r.x0) * c.x, x1 = o.x + static_cast<float>(r.x1 + 1) * c.x;
        const float y0 = o.y + static_cast<float>(r.y0) * c.y, y1 = o.y + static_cast<float>(r.y1 + 1) * c.y;
        pieces.push_back({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }
}

}  // namespace qv
