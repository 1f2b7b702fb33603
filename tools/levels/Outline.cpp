/*
 * Turns a build into a grid of square sensors and writes them as a JSON template. OutlineCells
 * samples the placed block outlines through Covers and makes each grid square valid, invalid or
 * dropped. OutlineTemplate then places the cells it is given beside a picture node centred on
 * FigureBox, so both must come from the same level.
 */
#include "Outline.h"

#include <cmath>
#include <string>

namespace levels {
namespace {

/// Share of the square of side `size` around `c` that the build covers, sampled.
double CoveredShare(const Level& level, Point c, double size, int samples) {
    int hits = 0;
    for (int i = 0; i < samples; ++i)
        for (int j = 0; j < samples; ++j) {
            // Samples sit in the middle of their sub-squares, never on the rim: size 0.4 with 12
            // samples starts 0.1833 left of the centre.
            const Point p{c.x - size / 2 + (i + 0.5) * size / samples, c.y - size / 2 + (j + 0.5) * size / samples};
            hits += Covers(level, p);
        }
    return static_cast<double>(hits) / (samples * samples);
}

double Round(double v) { return std::round(v * 10000.0) / 10000.0; }

}  // namespace

std::vector<Cell> OutlineCells(const Level& level) {
    const Extent e = ExtentOf(level);
    const int colLo = static_cast<int>(std::floor(e.lo.x / kCellPitch)) - kRing;
    const int colHi = static_cast<int>(std::ceil(e.hi.x / kCellPitch)) + kRing;
    const int rowHi = static_cast<int>(std::ceil(e.hi.y / kCellPitch)) + kRing;
    std::vector<Cell> cells;
    // Rows start at the ground, so the ring has no part below it. A build from x -1 to 1 gets
    // columns -4 to 3.
    for (int row = 0; row < rowHi; ++row)
        for (int col = colLo; col < colHi; ++col) {
            Cell cell{col, row, false};
            const Point c = cell.Centre();
            // Of 144 samples, 36 hits make the cell valid. Otherwise one hit in the wider 0.8
            // square drops it.
            if (CoveredShare(level, c, kCellSize, 12) >= kValidShare) {
                cell.valid = true;
            } else if (CoveredShare(level, c, kCellSize + 2 * kClearance, 20) > 0) {
                continue;  // grazed: no sensor
            }
            cells.push_back(cell);
        }
    return cells;
}

Extent FigureBox(const Level& level) {
    Extent e = ExtentOf(level);
    // Brings the box down to the ground even under a raised build; the margin is only left, right
    // and above.
    e.Add({e.lo.x - 0.1, 0});
    e.Add({e.hi.x + 0.1, e.hi.y + 0.1});
    return e;
}

nlohmann::ordered_json OutlineTemplate(const Level& level, const std::vector<Cell>& cells) {
    using json = nlohmann::ordered_json;
    const std::string name = "line_" + level.id;
    const Extent box = FigureBox(level);
    json figure = {{"name", "Figure"},
                   {"position", {Round((box.lo.x + box.hi.x) / 2), Round((box.lo.y + box.hi.y) / 2), 0}},
                   {"components", json::array({{{"type", "SpriteRenderer"}, {"m_Sprite", name}, {"m_SortingOrder", 1}}})}};
    json sensors = json::array();
    for (const Cell& cell : cells) {
        const Point c = cell.Centre();
        sensors.push_back({{"name", "Cell_" + std::to_string(cell.col) + "_" + std::to_string(cell.row)},
                           {"position", {Round(c.x), Round(c.y), 0}},
                           {"components", json::array({{{"type", "BoxCollider2D"}, {"m_IsTrigger", true}, {"m_Size", {kCellSize, kCellSize}}},
                                                       {{"type", "Area"}, {"valid", cell.valid}}})}});
    }
    return {{"name", name}, {"children", json::array({figure, {{"name", "Cells"}, {"children", sensors}}})}};
}

}  // namespace levels
