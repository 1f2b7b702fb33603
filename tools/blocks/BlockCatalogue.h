#pragma once
// The block catalogue (assets/blocks/blocks.json): every common block's shape, material and
// looks, in template units (1 unit = 100 sprite pixels). Sprites and templates derive from it.

#include <iosfwd>
#include <string>
#include <vector>

namespace blocks {

struct Point {
    double x = 0, y = 0;
};

struct BlockShape {
    std::string name;
    bool isBox = false;           ///< an axis-aligned rectangle: a box collider
    std::vector<Point> outline;   ///< counter-clockwise, centred on the pivot
    double width = 0, height = 0; ///< the outline's bounding size
    std::string material;         ///< "wood" or "stone": the texture drawn
    double density = 1, friction = 0.8, bounciness = 0;
    bool mark = false;            ///< has a white glint overlay
};

/// Rigid-body settings shared by every block.
struct BodySettings {
    double linearDrag = 0;
    double angularDrag = 0.05;
};

struct Catalogue {
    double pixelsPerUnit = 100;
    BodySettings body;
    std::vector<BlockShape> blocks;
};

/// Reads the catalogue. A bad entry is left out and a bad value falls back to its default,
/// each with one line on `log`; false only when the file is unreadable or not a catalogue.
bool ReadCatalogue(const std::string& path, Catalogue& out, std::ostream& log);

/// Twice the signed area (positive when counter-clockwise).
double TwiceArea(const std::vector<Point>& outline);

}  // namespace blocks
