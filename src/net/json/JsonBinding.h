#pragma once
// Binding of parsed JSON onto record types. C++ has no run-time reflection, so a bindable record
// lists its settable members once, in declaration order:
//
//   struct Entry {
//       std::string name; double height = 0; int count = 0;
//       static const std::vector<JsonMember<Entry>>& JsonMembers() {
//           static const std::vector<JsonMember<Entry>> members{
//               JsonField("name", &Entry::name), JsonField("height", &Entry::height),
//               JsonField("count", &Entry::count)};
//           return members;
//       }
//   };

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "net/json/JsonValue.h"

namespace qv {

template <class T>
struct JsonMember {
    std::string name;
    std::function<void(T&, const JsonValue&)> set;
};

namespace json_binding {

/// `name` in the map ignoring case, else without '_', else without '-'; nullptr when absent.
const JsonValue* FindMember(const JsonMap& map, std::string_view name);

/// Numeric conversions: numbers as they are, numeric text, booleans as 1/0, null as 0; integers
/// round to the nearest, ties to even. Anything else, or out of range, throws InvalidJsonException.
double ToDouble(const JsonValue& value);
std::int32_t ToInt32(const JsonValue& value);
std::int64_t ToInt64(const JsonValue& value);
/// A list of numbers 0..255.
std::vector<std::uint8_t> ToBytes(const JsonValue& value);
/// A string member takes only a string (or null, which leaves it empty).
std::string ToString(const JsonValue& value);
bool ToBool(const JsonValue& value);

template <class M>
M Convert(const JsonValue& value) {
    if constexpr (std::is_same_v<M, double>) return ToDouble(value);
    else if constexpr (std::is_same_v<M, float>) return static_cast<float>(ToDouble(value));
    else if constexpr (std::is_same_v<M, std::int32_t>) return ToInt32(value);
    else if constexpr (std::is_same_v<M, std::int64_t>) return ToInt64(value);
    else if constexpr (std::is_same_v<M, std::vector<std::uint8_t>>) return ToBytes(value);
    else if constexpr (std::is_same_v<M, std::string>) return ToString(value);
    else if constexpr (std::is_same_v<M, bool>) return ToBool(value);
    else if constexpr (std::is_same_v<M, JsonValue>) return value;
    else static_assert(sizeof(M) == 0, "no JSON conversion for this member type");
}

}  // namespace json_binding

template <class T, class M>
JsonMember<T> JsonField(std::string name, M T::*field) {
    return {std::move(name),
            [field](T& record, const JsonValue& value) { record.*field = json_binding::Convert<M>(value); }};
}

}  // namespace qv
