#pragma once
// Reading the level tables' text: line splitting, decimals and integers written with a point
// whatever the locale, colours, block entries and a whole level table. Pure functions; every
// problem is logged with the level id and the 1-based line number.
//
// A level table has one "key,value" setting per line. A block entry (the value of a "fixation"
// line) is a JSON object written as a quoted cell, every inner double quote doubled:
//   fixation,"{""block"":""square"",""color"":""#FF8000"",""event"":""move""}"
// Lines split only at commas not followed by two double quotes, so the JSON must be written
// without spaces between members.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/LevelInfo.h"

namespace qv {

/// Carriage returns removed, split at line feeds, empty lines dropped.
std::vector<std::string> SplitTableLines(std::string_view text);
/// Split at every comma (empty cells kept).
std::vector<std::string> SplitCells(std::string_view line);
/// `text` without surrounding spaces and tabs.
std::string_view TrimSpaces(std::string_view text);

/// A decimal with a point ("1.5", "-2", "3e2"); surrounding spaces allowed; nothing otherwise.
std::optional<float> ParseDecimal(std::string_view text);
/// A 32-bit integer; surrounding spaces allowed; nothing otherwise.
std::optional<int32_t> ParseInteger(std::string_view text);

/// "#RRGGBB" or "RRGGBB" (every "#" dropped; characters after six digits ignored; alpha 1);
/// nothing when fewer than six hexadecimal digits lead the text.
std::optional<Color> TryHexToColor(std::string_view hex);

/// Where a line comes from, for the log.
struct TableLine {
    std::string_view levelId;
    int number = 0;  ///< 1-based
};

/// The block entry of a "fixation" value (quoted cell with doubled quotes); nothing (logged)
/// when it is not a JSON object or a key holds a value of the wrong kind.
std::optional<BlockInfo> ReadBlockEntry(std::string_view value, TableLine where);

/// Reads a level table. Nothing when it has fewer than two lines. A line that is not one
/// "key,value" pair ends the reading (logged; what was read so far is the result); an unknown
/// key, a value that is not a number where one is needed or a faulty block entry is logged and
/// that line skipped.
std::optional<LevelInfo> ReadLevelTable(std::string_view text, std::string_view levelId);

}  // namespace qv
