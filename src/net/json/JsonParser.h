#pragma once
// JsonParser: a small, lenient, single-pass JSON reader over the text's UTF-16 units.
//
// Lenient on purpose, as the ranking replies need: '/' and '\' are skipped like blanks between
// tokens, commas are optional, a missing closing brace at the very end is accepted, stray '}' and
// ':' inside an array are skipped, and an object that holds a bare object or array keeps it under
// "object<n>" / "array<n>". Every refusal is an InvalidJsonException; nothing else escapes and no
// input can crash it: the text is bounded to kMaxLength units and nesting to kMaxDepth levels.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/json/JsonBinding.h"
#include "net/json/JsonValue.h"

namespace qv {

enum class JsonToken : std::int32_t {
    Unknown = 0,
    LeftBrace = 1,
    RightBrace = 2,
    Colon = 3,
    Comma = 4,
    LeftBracket = 5,
    RightBracket = 6,
    String = 7,
    Number = 8,
    True = 9,
    False = 10,
    Null = 11,
};

class JsonParser {
public:
    /// Longest text read, in UTF-16 units (a ranking reply is a few kilobytes).
    static constexpr std::size_t kMaxLength = 4u << 20;
    /// Deepest nesting of objects and arrays, counting the wrapper of the document.
    static constexpr int kMaxDepth = 128;

    /// The map of an object document; for an array document the wrapper map {"array0": [...]}.
    static JsonMap FromJson(std::string_view json);
    /// The wrapper map ({"object0": {...}} or {"array0": [...]}); `type` gets the first token.
    static JsonMap FromJson(std::string_view json, JsonToken& type);

    /// Makes a T and sets the members T::JsonMembers() lists from an object document. A member is
    /// found by its name, then without '_', then without '-', all ignoring case; absent ones keep
    /// their defaults. A value that does not fit its member throws InvalidJsonException.
    template <class T>
    static T Deserialize(std::string_view json) {
        T instance{};
        const JsonMap map = FromJson(json);
        for (const JsonMember<T>& member : T::JsonMembers()) {
            if (const JsonValue* value = json_binding::FindMember(map, member.name))
                member.set(instance, *value);
        }
        return instance;
    }
};

}  // namespace qv
