#pragma once
// How a level game is judged: from the outline's sensor cells (how many belong to the figure,
// how many of those and of the ring around it are covered) and the number of blocks in the
// field against the level's number.
//
//   coverage = max(0, (right - wrong) / valid)
//   b        = (1 - |blocks - num| / num) x 0.3 + coverage x 0.7
//   stars    = ceil(3 b^2), 0 when b <= 0, at most 3
//
// The failure record keeps the complement (valid - right + wrong) / valid, unclamped.
// An outline without figure cells (valid 0) cannot say how well it was covered: the coverage
// then counts as full (the child is judged on the block count alone) and the complement as 0.
// A level of 0 blocks counts the block term as full when the field is empty too, else as none.

namespace qv {

struct CellCount {
    /// Cells of the figure.
    int valid = 0;
    /// Covered cells of the figure.
    int right = 0;
    /// Covered cells outside the figure.
    int wrong = 0;
};

struct Judgement {
    float coverage = 0;
    float b = 0;
    int stars = 0;
};

/// The coverage of a passed level, 0..1.
float SuccessCoverage(const CellCount& cells);
/// The coverage value a failure records.
float FailureCoverage(const CellCount& cells);
/// Coverage, b and stars for `blocks` in the field of a level built of `num`.
Judgement Judge(const CellCount& cells, int blocks, int num);

}  // namespace qv
