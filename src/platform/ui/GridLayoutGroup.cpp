/*
 * Lays children out in cells of equal size. CellsFor turns a child count and a rectangle size into
 * columns and rows; ApplyLayout aligns that block inside the padding and places each child by its
 * index. PreferredSize counts for itself: in flexible mode it derives the columns from the current
 * width and the rows from the columns, so the height follows the width.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace qv {

namespace {
// Rounds up: 7 children in 3 columns need 3 rows, and 0 children need 0.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }

/// How many cells of `cell` with `spacing` fit into `room`; at least 1.
int Fitting(float room, float cell, float spacing) {
    // Avoids dividing by zero. INT_MAX stands for no limit, and callers cap it at the child count.
    if (cell + spacing <= 0) return INT_MAX;
    // N cells have N - 1 gaps, so one spacing is added to the room: 320 wide with cells of 100 and
    // spacing 10 gives 330 / 110 = 3. The small extra keeps float rounding from losing a cell that
    // fits exactly.
    return std::max(1, static_cast<int>(std::floor((room + spacing + 0.001f) / (cell + spacing))));
}
}  // namespace

GridLayoutGroup::Cells GridLayoutGroup::CellsFor(int count, Vec2 size) const {
    const int n = std::max(count, 1);
    const int fixed = std::max(1, m_ConstraintCount);
    const Vec2 room = size - Vec2{static_cast<float>(m_Padding.Horizontal()), static_cast<float>(m_Padding.Vertical())};
    int cols = 1, rows = 1;
    if (m_Constraint == Constraint::FixedColumnCount) {
        cols = fixed;
        rows = CeilDiv(n, cols);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        rows = fixed;
        cols = CeilDiv(n, rows);
    } else {
        cols = Fitting(room.x, m_CellSize.x, m_Spacing.x);
        rows = Fitting(room.y, m_CellSize.y, m_Spacing.y);
    }
    // The cells actually used: the main axis fills first, the other takes what is left over.
    if (m_StartAxis == StartAxis::Horizontal) {
        // Capped at the child count so that the aligned block has no empty columns: 3 children
        // where 5 columns fit give 3 by 1.
        const int perRow = std::clamp(cols, 1, n);
        return {perRow, CeilDiv(n, perRow)};
    }
    const int perColumn = std::clamp(rows, 1, n);
    return {CeilDiv(n, perColumn), perColumn};
}

Vec2 GridLayoutGroup::PreferredSize() {
    const int n = static_cast<int>(LayoutChildren().size());
    const RectTransform* self = Self();
    const Vec2 size = self ? self->GetRect().Size() : Vec2{};
    int cols = 1, rows = 1;
    if (m_Constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, m_ConstraintCount);
        rows = CeilDiv(n, cols);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        rows = std::max(1, m_ConstraintCount);
        cols = CeilDiv(n, rows);
    } else {
        // Width: as many columns as fit now (a square-ish grid when nothing fits yet).
        cols = size.x > 0 ? Fitting(size.x - m_Padding.Horizontal(), m_CellSize.x, m_Spacing.x)
                          : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        cols = std::max(1, std::min(cols, std::max(n, 1)));
        rows = CeilDiv(n, cols);
    }
    rows = std::max(rows, n > 0 ? 1 : 0);
    const float w = m_Padding.Horizontal() + cols * m_CellSize.x + std::max(0, cols - 1) * m_Spacing.x;
    const float h = m_Padding.Vertical() + rows * m_CellSize.y + std::max(0, rows - 1) * m_Spacing.y;
    return {w, h};
}

void GridLayoutGroup::ApplyLayout() {
    RectTransform* self = Self();
    if (!self) return;
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const Vec2 size = self->GetRect().Size();
    const Cells cells = CellsFor(static_cast<int>(children.size()), size);
    const Vec2 required{cells.columns * m_CellSize.x + (cells.columns - 1) * m_Spacing.x,
                        cells.rows * m_CellSize.y + (cells.rows - 1) * m_Spacing.y};
    const Vec2 room = size - Vec2{static_cast<float>(m_Padding.Horizontal()), static_cast<float>(m_Padding.Vertical())};
    // A block larger than the room makes the difference negative, so with a fraction of 0.5 it
    // sticks out equally on both sides.
    const Vec2 start{m_Padding.left + (room.x - required.x) * HorizontalFraction(m_ChildAlignment),
                     m_Padding.top + (room.y - required.y) * VerticalFractionFromTop(m_ChildAlignment)};
    const int corner = static_cast<int>(m_StartCorner);
    const bool horizontal = m_StartAxis == StartAxis::Horizontal;
    const int perMain = horizontal ? cells.columns : cells.rows;
    for (size_t i = 0; i < children.size(); ++i) {
        const int k = static_cast<int>(i);
        // The remainder runs along the start axis and the quotient picks the line: with 3 columns,
        // index 4 lands at x 1, y 1.
        int x = horizontal ? k % perMain : k / perMain;
        int y = horizontal ? k / perMain : k % perMain;
        // Odd corner values start at the right, and 2 and 3 start at the bottom. Mirroring the
        // index does this: with 3 columns, x 0 becomes 2.
        if (corner % 2 == 1) x = cells.columns - 1 - x;
        if (corner / 2 == 1) y = cells.rows - 1 - y;
        PlaceChild(*children[i], start + Vec2{x * (m_CellSize.x + m_Spacing.x), y * (m_CellSize.y + m_Spacing.y)},
                   m_CellSize);
    }
}

}  // namespace qv
