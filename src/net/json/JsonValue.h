#pragma once
// The values a JSON document reads into: null, booleans, 64-bit floats, strings (UTF-8), lists and
// maps whose keys compare ignoring ASCII case and keep their insertion order.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace qv {

/// Every refusal of the JSON reader; carries only its message.
class InvalidJsonException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonValue;
using JsonList = std::vector<JsonValue>;

/// A string-keyed map that keeps insertion order and finds keys ignoring ASCII case.
class JsonMap {
public:
    using Entry = std::pair<std::string, JsonValue>;

    JsonMap();
    JsonMap(const JsonMap& other);
    JsonMap(JsonMap&&) noexcept;
    JsonMap& operator=(const JsonMap& other);
    JsonMap& operator=(JsonMap&&) noexcept;
    ~JsonMap();

    /// Adds an entry; a key already present (ignoring case) throws InvalidJsonException.
    void Add(std::string key, JsonValue value);
    /// The value under `key` (ignoring case), or nullptr.
    const JsonValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    std::size_t size() const;
    bool empty() const;
    const std::vector<Entry>& Entries() const { return m_Entries; }
    /// Same entries in the same order.
    bool operator==(const JsonMap& other) const;

private:
    static std::string Fold(std::string_view key);

    std::vector<Entry> m_Entries;
    std::unordered_map<std::string, std::size_t> m_Index;  // folded key -> entry position
};

class JsonValue {
public:
    using Storage = std::variant<std::nullptr_t, bool, double, std::string, JsonList, JsonMap>;

    JsonValue() : m_Value(nullptr) {}
    JsonValue(std::nullptr_t) : m_Value(nullptr) {}
    JsonValue(bool b) : m_Value(b) {}
    JsonValue(double d) : m_Value(d) {}
    JsonValue(std::string s) : m_Value(std::move(s)) {}
    JsonValue(const char* s) : m_Value(std::string(s)) {}
    JsonValue(JsonList l) : m_Value(std::move(l)) {}
    JsonValue(JsonMap m) : m_Value(std::move(m)) {}

    bool IsNull() const { return std::holds_alternative<std::nullptr_t>(m_Value); }
    bool IsBool() const { return std::holds_alternative<bool>(m_Value); }
    bool IsNumber() const { return std::holds_alternative<double>(m_Value); }
    bool IsString() const { return std::holds_alternative<std::string>(m_Value); }
    bool IsList() const { return std::holds_alternative<JsonList>(m_Value); }
    bool IsMap() const { return std::holds_alternative<JsonMap>(m_Value); }

    /// Typed access; nullptr when the value is of another kind.
    const bool* AsBool() const { return std::get_if<bool>(&m_Value); }
    const double* AsNumber() const { return std::get_if<double>(&m_Value); }
    const std::string* AsString() const { return std::get_if<std::string>(&m_Value); }
    const JsonList* AsList() const { return std::get_if<JsonList>(&m_Value); }
    const JsonMap* AsMap() const { return std::get_if<JsonMap>(&m_Value); }

    /// The value as text: a string as it is, a number in the general format (up to 15 significant
    /// digits, '.' as the separator), "True"/"False", "" for null, lists and maps.
    std::string ToText() const;

    const Storage& Raw() const { return m_Value; }
    bool operator==(const JsonValue& other) const;

private:
    Storage m_Value;
};

/// A number in the general format: the shortest of up to 15 significant digits, no trailing zeros.
std::string FormatGeneralNumber(double value, int significantDigits = 15);

}  // namespace qv
