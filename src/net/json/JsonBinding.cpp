#include "net/json/JsonBinding.h"

#include <cmath>
#include <limits>

#include "net/json/JsonParser.h"

namespace qv::json_binding {
namespace {

std::string Without(std::string_view name, char drop) {
    std::string out;
    for (char c : name)
        if (c != drop) out += c;
    return out;
}

[[noreturn]] void Refuse(const char* target, const JsonValue& value) {
    throw InvalidJsonException(std::string("Cannot convert '") + value.ToText() + "' to " + target);
}

template <class Int>
Int ToInteger(const JsonValue& value, const char* target) {
    const double d = std::nearbyint(ToDouble(value));  // the default rounding: nearest, ties to even
    // The upper limit is written as minus the minimum, a power of two that a double holds exactly,
    // whereas the 64-bit maximum would round up to it. Negating the whole test also refuses NaN.
    if (!(d >= static_cast<double>(std::numeric_limits<Int>::min()) &&
          d < -static_cast<double>(std::numeric_limits<Int>::min())))
        Refuse(target, value);
    return static_cast<Int>(d);
}

}  // namespace

// Each fallback starts from the full name: "a_b-c" is tried as "ab-c", then as "a_bc", never as
// "abc".
const JsonValue* FindMember(const JsonMap& map, std::string_view name) {
    if (const JsonValue* v = map.Find(name)) return v;
    if (const JsonValue* v = map.Find(Without(name, '_'))) return v;
    return map.Find(Without(name, '-'));
}

double ToDouble(const JsonValue& value) {
    if (const double* d = value.AsNumber()) return *d;
    if (const bool* b = value.AsBool()) return *b ? 1.0 : 0.0;
    if (value.IsNull()) return 0.0;
    if (const std::string* s = value.AsString()) {
        try {
            // A numeric text reads as the parser reads a number, blanks around it allowed.
            const JsonMap wrapped = JsonParser::FromJson("[" + *s + " ]");
            // A text that opens with '[' comes back as a map whose first entry holds the list, so
            // AsList gives no null here.
            const JsonList& list = *wrapped.Entries().front().second.AsList();
            // An empty text gives no element and "1,2" gives two; both go on to Refuse, as do
            // texts the parser rejects.
            if (list.size() == 1 && list.front().IsNumber()) return *list.front().AsNumber();
        } catch (const InvalidJsonException&) {
        }
    }
    Refuse("a number", value);
}

std::int32_t ToInt32(const JsonValue& value) { return ToInteger<std::int32_t>(value, "a 32-bit integer"); }
std::int64_t ToInt64(const JsonValue& value) { return ToInteger<std::int64_t>(value, "a 64-bit integer"); }

std::vector<std::uint8_t> ToBytes(const JsonValue& value) {
    const JsonList* list = value.AsList();
    if (!list) Refuse("a byte array", value);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(list->size());
    for (const JsonValue& element : *list) {
        const std::int32_t b = ToInt32(element);
        // Rounding comes first, so 255.4 is kept as 255, while 255.5 rounds to 256 and is refused.
        if (b < 0 || b > 255) Refuse("a byte", element);
        bytes.push_back(static_cast<std::uint8_t>(b));
    }
    return bytes;
}

std::string ToString(const JsonValue& value) {
    if (const std::string* s = value.AsString()) return *s;
    if (value.IsNull()) return {};
    Refuse("a string", value);
}

bool ToBool(const JsonValue& value) {
    if (const bool* b = value.AsBool()) return *b;
    Refuse("a boolean", value);
}

}  // namespace qv::json_binding
