/*
 * Turns the text of a level table into a LevelInfo, and supplies the splitting and number parsing
 * that the level list uses as well. ReadLevelTable cuts the text into lines, SplitSetting cuts a
 * line into key and value, and ApplySetting stores the value in its field; a "fixation" value goes
 * on through ReadBlockEntry and ReadBlockKey. The number and colour parsers return nothing for a
 * bad value and leave the logging to callers that know the line. No state is kept between calls.
 */
#include "game/levels/LevelTableText.h"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/app/Log.h"

namespace qv {
namespace {

void LogLineError(TableLine where, std::string_view what) {
    std::string text = "LevelManager: level ";
    text += where.levelId;
    text += " line ";
    text += std::to_string(where.number);
    text += ": ";
    text += what;
    Log::Error(text);
}

/// Splits at every comma that is not directly followed by two double quotes: the commas
/// between the members of a quoted JSON cell stay inside the value.
std::vector<std::string_view> SplitSetting(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != ',') continue;
        // In `""num"":2,""type""` the comma is followed by two quotes and stays in the value; the
        // one after `fixation` is followed by `"{` and splits. A comma at the end of the line also
        // splits and leaves an empty last part.
        if (line.substr(i + 1, 2) == "\"\"") continue;
        parts.push_back(line.substr(start, i - start));
        start = i + 1;
    }
    parts.push_back(line.substr(start));
    return parts;
}

/// The text of a JSON value: strings as they are, anything else in its JSON form.
std::string ValueText(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// On failure `problem` holds the reason and the caller drops the whole block. A key not listed
// here is accepted and ignored.
bool ReadBlockKey(const std::string& key, const nlohmann::json& value, BlockInfo& info,
                  std::string& problem) {
    if (key == "block") {
        info.block = ValueText(value);
    } else if (key == "color") {
        auto colour = TryHexToColor(ValueText(value));
        if (!colour) return problem = "colour is not six hexadecimal digits: " + ValueText(value), false;
        info.color = *colour;
    } else if (key == "num") {
        if (!value.is_number_integer()) return problem = "num is not an integer: " + value.dump(), false;
        // Read as 64 bits first, so 2147483648 is refused as out of range instead of being cut
        // down to 32 bits.
        const auto n = value.get<int64_t>();
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            return problem = "num is out of range: " + value.dump(), false;
        info.num = static_cast<int32_t>(n);
    } else if (key == "type") {
        info.type = ValueText(value);
    } else if (key == "scale") {
        // ValueText lets the scale be a JSON number or a string: 1.5 and "1.5" give the same
        // result. `num` above takes a JSON integer alone.
        auto scale = ParseDecimal(ValueText(value));
        if (!scale) return problem = "scale is not a number: " + value.dump(), false;
        info.scale = *scale;
    } else if (key == "event") {
        for (std::string& piece : SplitCells(ValueText(value))) info.events.push_back(std::move(piece));
    }
    return true;
}

bool ApplySetting(LevelInfo& info, std::string_view key, std::string_view value, TableLine where) {
    // Leaves the field untouched when the text is not a number, so the default or the value of an
    // earlier line stays.
    auto decimal = [&](float& field) {
        if (auto v = ParseDecimal(value)) return field = *v, true;
        LogLineError(where, std::string(key) + " is not a number: " + std::string(value));
        return false;
    };
    if (key == "id") info.id = value;
    else if (key == "portrait") info.portrait = value == "1";
    else if (key == "height") decimal(info.height);
    else if (key == "similarity") decimal(info.similarity);
    else if (key == "scale") decimal(info.scale);
    else if (key == "slide") info.slide = value == "1";
    else if (key == "vernier") decimal(info.vernier);
    else if (key == "special") info.special.emplace_back(value);
    else if (key == "num") {
        if (auto n = ParseInteger(value)) info.num = *n;
        else LogLineError(where, "num is not an integer: " + std::string(value));
    } else if (key == "fixation") {
        // A refused entry leaves no gap: the blocks after it move up one place in the play order.
        if (auto block = ReadBlockEntry(value, where)) info.fixation.push_back(std::move(*block));
    } else {
        LogLineError(where, "unknown key " + std::string(key));
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> SplitTableLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            // A moved-from string has unspecified content, so the clear below is needed before the
            // next line is collected.
            if (!current.empty()) lines.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

std::vector<std::string> SplitCells(std::string_view line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string_view::npos; start = comma + 1)
        cells.emplace_back(line.substr(start, comma - start));
    cells.emplace_back(line.substr(start));
    return cells;
}

std::string_view TrimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::optional<float> ParseDecimal(std::string_view text) {
    text = TrimSpaces(text);
    // std::from_chars accepts neither leading spaces nor a plus sign, so both are removed first.
    // It also stops quietly at the first character it cannot use, which is why the end is compared
    // below: "1.5m" gives nothing.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int32_t> ParseInteger(std::string_view text) {
    text = TrimSpaces(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value too large for 32 bits sets `error`, and "1.0" stops at the point; both give nothing.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<Color> TryHexToColor(std::string_view hex) {
    std::string digits;
    for (char c : hex)
        if (c != '#') digits += c;
    // The loop below reads three pairs at fixed offsets, so six characters must be there.
    if (digits.size() < 6) return std::nullopt;
    int bytes[3] = {};
    for (int i = 0; i < 3; ++i) {
        const char* first = digits.data() + 2 * i;
        const auto [end, error] = std::from_chars(first, first + 2, bytes[i], 16);
        // A pair such as "1G" parses its first digit and stops, which the end check catches.
        // "#FF8000" gives 255, 128 and 0, so the colour is 1, about 0.5 and 0.
        if (error != std::errc{} || end != first + 2) return std::nullopt;
    }
    return Color{bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, 1.0f};
}

std::optional<BlockInfo> ReadBlockEntry(std::string_view value, TableLine where) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        LogLineError(where, "block entry is not a quoted cell: " + std::string(value));
        return std::nullopt;
    }
    std::string jsonText;
    const std::string_view inner = value.substr(1, value.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        jsonText += inner[i];
        // Of two quotes in a row the first is kept and the second skipped: `{""num"":2}` becomes
        // `{"num":2}`.
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
    }
    // With exceptions switched off, text that is not JSON yields a discarded value; that is not an
    // object, so the next check covers it too.
    const auto json = nlohmann::json::parse(jsonText, nullptr, false);
    if (!json.is_object()) {
        LogLineError(where, "block entry is not a JSON object: " + jsonText);
        return std::nullopt;
    }
    BlockInfo info;
    for (const auto& [key, member] : json.items()) {
        std::string problem;
        if (!ReadBlockKey(key, member, info, problem)) {
            LogLineError(where, "block entry " + problem);
            return std::nullopt;
        }
    }
    return info;
}

std::optional<LevelInfo> ReadLevelTable(std::string_view text, std::string_view levelId) {
    const std::vector<std::string> lines = SplitTableLines(text);
    if (lines.size() < 2) return std::nullopt;
    // `levelId` serves the log alone; `info.id` comes from the table's own "id" line. Unlike the
    // level list, a table has no header, so its first line is already a setting.
    LevelInfo info;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TableLine where{levelId, static_cast<int>(i + 1)};
        const auto parts = SplitSetting(lines[i]);
        // A line of spaces alone is not dropped by SplitTableLines; it has no comma, so it ends
        // the reading here.
        if (parts.size() != 2) {
            LogLineError(where, "not one key and one value, the rest of the table is not read: " + lines[i]);
            break;
        }
        ApplySetting(info, parts[0], parts[1], where);
    }
    return info;
}

}  // namespace qv
