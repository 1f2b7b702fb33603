/*
 * Backs the parsed JSON tree with a map that keeps insertion order yet finds keys by hash. Entries
 * sit in a vector, and an index maps each upper-cased key to its position there. Add fills both;
 * Find goes through the index into the vector, so a later Add may invalidate the pointer it
 * returned.
 */
#include "net/json/JsonValue.h"

#include <cmath>
#include <cstdio>

namespace qv {

// These are defined here because JsonValue is still incomplete where the header defines JsonMap.
// Memberwise copies work since the index holds positions, not pointers.
JsonMap::JsonMap() = default;
JsonMap::JsonMap(const JsonMap& other) = default;
JsonMap::JsonMap(JsonMap&&) noexcept = default;
JsonMap& JsonMap::operator=(const JsonMap& other) = default;
JsonMap& JsonMap::operator=(JsonMap&&) noexcept = default;
JsonMap::~JsonMap() = default;

std::size_t JsonMap::size() const { return m_Entries.size(); }
bool JsonMap::empty() const { return m_Entries.empty(); }

std::string JsonMap::Fold(std::string_view key) {
    std::string folded(key);
    for (char& c : folded)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return folded;
}

void JsonMap::Add(std::string key, JsonValue value) {
    // The size before the append is the new entry's position, so the third key gets 2. "ID" after
    // "id" throws here, before the vector changes.
    auto [it, added] = m_Index.emplace(Fold(key), m_Entries.size());
    if (!added)
        throw InvalidJsonException("An item with the same key has already been added. Key: " + key);
    m_Entries.emplace_back(std::move(key), std::move(value));
}

const JsonValue* JsonMap::Find(std::string_view key) const {
    const auto it = m_Index.find(Fold(key));
    return it == m_Index.end() ? nullptr : &m_Entries[it->second].second;
}

std::string FormatGeneralNumber(double value, int significantDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", significantDigits, value);
    std::string text(buffer);
    // %G matches the general format: "12.5", "100000", "1E+20", "1E-05"; only "-0" differs.
    if (text == "-0") text = "0";
    return text;
}

std::string JsonValue::ToText() const {
    if (const auto* s = AsString()) return *s;
    if (const auto* d = AsNumber()) return FormatGeneralNumber(*d);
    if (const auto* b = AsBool()) return *b ? "True" : "False";
    return {};
}

bool JsonMap::operator==(const JsonMap& other) const { return m_Entries == other.m_Entries; }

bool JsonValue::operator==(const JsonValue& other) const { return m_Value == other.m_Value; }

}  // namespace qv
