#pragma once
// A level's reference build (assets/levels/<id>.json): the building as it should stand, block by
// block in play order, with the level's names, places and play settings. Units are template
// units (1 unit = 100 sprite pixels), x from the field's centre, y up from the ground; a block's
// position is the centre of its catalogue outline and its rotation is counter-clockwise, in
// quarter turns as the tray turns blocks.
//
//   {"level": 1, "id": "great_wall", "name": {"Chinese": "长城", "English": "Great Wall"},
//    "continent": "asia", "country": {"key": "china", "Chinese": "中国", "English": "China"},
//    "height": 3, "scale": 1.5,
//    "blocks": [{"block": "square2", "at": [-1, 1], "rotation": 0, "color": "#C4CCD6",
//                "event": "move"}, ...]}
//
// The continents live beside the levels in _continents.json:
//   [{"key": "asia", "Chinese": "亚洲", "English": "Asia", "accent": "#FF9F1C"}, ...]

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "../blocks/BlockCatalogue.h"

namespace levels {

using blocks::Point;

/// A text in the game's two languages.
struct Names {
    std::string chinese, english;
};

struct PlacedBlock {
    std::string block;       ///< catalogue name
    Point at;                ///< centre of the outline
    int rotation = 0;        ///< degrees, counter-clockwise, a multiple of 90
    std::string color;       ///< "#RRGGBB"
    std::string event;       ///< tutorial event ("move", "rotate") or empty
    std::vector<Point> outline;  ///< the catalogue outline placed in the build
};

struct Level {
    int number = 0;
    std::string id;
    Names name;
    std::string continent;
    std::string country;
    Names countryName;
    double height = 0;  ///< target height in metres
    double scale = 1.5; ///< 1.5 / scale block units count as a metre
    double similarity = 0.9;
    double vernier = 0;
    std::vector<PlacedBlock> blocks;
};

struct Continent {
    std::string key;
    Names name;
    std::string accent;
};

/// Reads one level and places its blocks' outlines. False (with lines on `log`) when the file
/// is not a level, a block names a template the catalogue does not have, or a value is bad.
bool ReadLevel(const std::string& path, const blocks::Catalogue& catalogue, Level& out, std::ostream& log);
bool ReadContinents(const std::string& path, std::vector<Continent>& out, std::ostream& log);

/// The lowest and highest corner of everything the build covers.
struct Extent {
    Point lo{1e9, 1e9}, hi{-1e9, -1e9};
    void Add(Point p);
    double Width() const { return hi.x - lo.x; }
    double Height() const { return hi.y - lo.y; }
};
Extent ExtentOf(const Level& level);

/// Whether the point lies inside any block of the build.
bool Covers(const Level& level, Point p);

/// The build's height in metres as the game measures it: the top in block units at the game's
/// screen scale, less the probe's 5 cm, over the metre unit 1.5 / scale.
double MeasuredHeight(const Level& level);

/// Whether the two colours strings are usable "#RRGGBB".
bool IsHexColour(const std::string& text);

}  // namespace levels
