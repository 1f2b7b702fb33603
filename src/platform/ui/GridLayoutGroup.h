#pragma once
// GridLayoutGroup: children in cells of one size, row by row (or column by column) from a
// start corner, with spacing between cells. The number of columns (or rows) is what fits, or
// fixed by the constraint. The block of cells is aligned by childAlignment inside the padding.

#include "platform/ui/LayoutGroup.h"

namespace qv {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner : int { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class StartAxis : int { Horizontal = 0, Vertical = 1 };
    enum class Constraint : int { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vec2 m_CellSize{100, 100};
    Vec2 m_Spacing{0, 0};
    Corner m_StartCorner = Corner::UpperLeft;
    StartAxis m_StartAxis = StartAxis::Horizontal;
    Constraint m_Constraint = Constraint::Flexible;
    int m_ConstraintCount = 2;

    Vec2 CellSize() const { return m_CellSize; }
    void SetCellSize(Vec2 size) { m_CellSize = size; }

    void ApplyLayout() override;
    Vec2 PreferredSize() override;

    /// Columns and rows for `count` children in a rectangle of `size`.
    struct Cells {
        int columns = 1, rows = 1;
    };
    Cells CellsFor(int count, Vec2 size) const;
};

}  // namespace qv
