#include "game/field/LevelJudging.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qv {

float SuccessCoverage(const CellCount& cells) {
    if (cells.valid <= 0) return 1;
    return std::max(0.0f, static_cast<float>(cells.right - cells.wrong) / static_cast<float>(cells.valid));
}

float FailureCoverage(const CellCount& cells) {
    if (cells.valid <= 0) return 0;
    return static_cast<float>(cells.valid - cells.right + cells.wrong) / static_cast<float>(cells.valid);
}

Judgement Judge(const CellCount& cells, int blocks, int num) {
    Judgement j;
    j.coverage = SuccessCoverage(cells);
    const int d = std::abs(blocks - num);
    const float count = num > 0 ? 1.0f - static_cast<float>(d) / static_cast<float>(num) : (d == 0 ? 1.0f : 0.0f);
    j.b = count * 0.3f + j.coverage * 0.7f;
    // b below 0 (more than twice the blocks, nothing covered) would square into stars again.
    if (j.b <= 0) return j;
    // The small allowance keeps a b that is exact in decimals (3b^2 = 2.0) from rounding up.
    j.stars = std::clamp(static_cast<int>(std::ceil(3.0f * j.b * j.b - 1e-5f)), 0, 3);
    return j;
}

}  // namespace qv
