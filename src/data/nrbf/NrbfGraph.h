#pragma once
// NrbfGraph: what the reader makes of a stream: every object by its id (strings, class
// instances, arrays) and the root's id. Values refer to objects by id; the reader has checked
// that every id referred to exists, so Graph::At fails only on ids not taken from the graph.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/nrbf/NrbfTypes.h"

namespace qv::nrbf {

struct MemberTypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;
    /// For SystemClass and Class.
    std::string className;
};

/// A class record's metadata, shared by every object of the class (ClassWithId).
struct ClassLayout {
    std::string name;
    /// The library's name; empty for a system class.
    std::string library;
    std::vector<std::string> memberNames;
    /// Empty when the record carried no member types (ClassWithMembers).
    std::vector<MemberTypeInfo> memberTypes;

    /// Position of the member, or -1.
    int IndexOf(std::string_view member) const {
        for (size_t i = 0; i < memberNames.size(); ++i) {
            if (memberNames[i] == member) return static_cast<int>(i);
        }
        return -1;
    }
};

struct Value {
    enum class Kind : uint8_t { Null, Primitive, Object };
    Kind kind = Kind::Null;
    /// For Primitive.
    PrimitiveType type = PrimitiveType::Null;
    /// Boolean (0 or 1), Char (code point), the integer kinds, TimeSpan and DateTime ticks;
    /// UInt64 as its bits.
    int64_t integer = 0;
    /// Single and Double.
    double real = 0.0;
    /// For Object: the id of the string, class instance or array.
    int32_t objectId = 0;
};

struct Object {
    enum class Kind : uint8_t { String, Class, Array };
    Kind kind = Kind::String;
    /// For String.
    std::string text;
    /// For Class.
    std::shared_ptr<const ClassLayout> layout;
    /// Class: the members in layout order. Array: the elements (nulls included).
    std::vector<Value> values;
};

struct Graph {
    int32_t rootId = 0;
    std::unordered_map<int32_t, Object> objects;

    const Object& At(int32_t id) const {
        const auto found = objects.find(id);
        if (found == objects.end()) throw NrbfError("no object with id " + std::to_string(id));
        return found->second;
    }
};

}  // namespace qv::nrbf
