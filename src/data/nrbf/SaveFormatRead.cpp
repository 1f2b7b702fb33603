// The reader's graph to records.
#include <cmath>
#include <limits>

#include "data/nrbf/NrbfReader.h"
#include "data/nrbf/SaveFormat.h"

namespace qv::nrbf {

namespace {

// Strips spaces at both ends only; tabs and other whitespace stay. The library name that follows a
// comma in a list's class name starts with a space, which has to go before it can be compared.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

/// The game's library, under its full or its short name.
bool IsGameLibrary(std::string_view library) {
    return Trim(library.substr(0, library.find(','))) == "Assembly-CSharp";
}

/// "QuorvelGame.Modules.Data.<name>" of the game's library.
bool IsDataClass(const ClassLayout& layout, std::string_view name) {
    const std::string_view full = layout.name;
    // The length test makes prefix and suffix meet exactly. Without it
    // "QuorvelGame.Modules.Data.Old.GameData" would pass for "GameData", since it starts and ends
    // correctly.
    return full.size() == kDataNamespace.size() + name.size() && full.starts_with(kDataNamespace) &&
           full.ends_with(name) && IsGameLibrary(layout.library);
}

/// "System.Collections.Generic.List`1[[QuorvelGame.Modules.Data.<element>, <library>]]".
bool IsListOf(const ClassLayout& layout, std::string_view element) {
    constexpr std::string_view kPrefix = "System.Collections.Generic.List`1[[";
    std::string_view name = layout.name;
    if (!name.starts_with(kPrefix) || !name.ends_with("]]")) return false;
    // What remains is "<type>, <library>". The subtraction cannot wrap: the prefix ends in "[["
    // and the suffix is "]]", so the two cannot overlap and the name is at least as long as both
    // together.
    name = name.substr(kPrefix.size(), name.size() - kPrefix.size() - 2);
    // The first comma ends the type name. The library part has commas of its own, so everything
    // after this one goes to IsGameLibrary, which cuts again and trims the leading space.
    const size_t comma = name.find(',');
    if (comma == std::string_view::npos) return false;
    const std::string_view type = Trim(name.substr(0, comma));
    return type.size() == kDataNamespace.size() + element.size() && type.starts_with(kDataNamespace) &&
           type.ends_with(element) && IsGameLibrary(name.substr(comma + 1));
}

// Turns a parsed graph into one record. Root picks the record by class name, the Read methods fill
// it member by member through ReadMember, and List handles the two generic lists. The small
// converters at the end (Int32, Single, Boolean, String, Enumeration) check a value's kind before
// using it. Each takes `at`, the path of the value, such as "GameData.levels[3].star", so that an
// NrbfError says where the stream went wrong.
class RecordReader {
public:
    explicit RecordReader(const Graph& graph) : m_graph(graph) {}

    // Both the class name and its library must match, so a class of the same name from another
    // library ends in the throw, whose message gives both.
    SaveRecord Root() {
        const Object& root = m_graph.At(m_graph.rootId);
        const ClassLayout& layout = *root.layout;
        if (IsDataClass(layout, "SystemSetting")) return ReadSystemSetting(root);
        if (IsDataClass(layout, "GameData")) return ReadGameData(root);
        if (IsDataClass(layout, "UserData")) return ReadUserData(root);
        throw NrbfError("the stream holds a " + layout.name + " of library '" + layout.library +
                        "', which is not a saved record");
    }

private:
    // The record starts with its defaults and each lambda overwrites one field, so a member absent
    // from the stream leaves its default in place.
    SystemSetting ReadSystemSetting(const Object& o) {
        SystemSetting s;
        ReadMember(o, "MusicVolume", [&](const Value& v, const std::string& at) { s.MusicVolume = Single(v, at); });
        ReadMember(o, "SfxVolume", [&](const Value& v, const std::string& at) { s.SfxVolume = Single(v, at); });
        ReadMember(o, "language", [&](const Value& v, const std::string& at) { s.language = String(v, at); });
        ReadMember(o, "childLock", [&](const Value& v, const std::string& at) { s.childLock = Boolean(v, at); });
        return s;
    }

    UserData ReadUserData(const Object& o) {
        UserData u;
        ReadMember(o, "userID", [&](const Value& v, const std::string& at) { u.userID = String(v, at); });
        ReadMember(o, "username", [&](const Value& v, const std::string& at) { u.username = String(v, at); });
        ReadMember(o, "usersix", [&](const Value& v, const std::string& at) { u.usersix = String(v, at); });
        ReadMember(o, "gender", [&](const Value& v, const std::string& at) {
            // The cast comes after Enumeration has checked the range: 0 and 1 pass here, 0 to 2
            // for the age below. A new enumerator needs a higher limit, or files that hold it are
            // refused.
            u.gender = static_cast<Gender>(Enumeration(v, "Gender", 1, at));
        });
        ReadMember(o, "age", [&](const Value& v, const std::string& at) {
            u.age = static_cast<Age>(Enumeration(v, "Age", 2, at));
        });
        return u;
    }

    GameData ReadGameData(const Object& o) {
        GameData g;
        ReadMember(o, "levels", [&](const Value& v, const std::string& at) {
            // The inner lambdas ignore the path ReadMember offers, which would be "StarData.star"
            // for every entry, and build theirs from `where`, which carries the index.
            g.levels = List<StarData>(v, "StarData", at, [&](const Object& e, const std::string& where) {
                StarData s;
                ReadMember(e, "id", [&](const Value& m, const std::string&) { s.id = String(m, where + ".id"); });
                ReadMember(e, "star", [&](const Value& m, const std::string&) { s.star = Int32(m, where + ".star"); });
                return s;
            });
        });
        ReadMember(o, "leader", [&](const Value& v, const std::string& at) {
            g.leader = List<LeaderParameters>(v, "LeaderParameters", at, [&](const Object& e, const std::string& w) {
                LeaderParameters p;
                ReadMember(e, "id", [&](const Value& m, const std::string&) { p.id = Int32(m, w + ".id"); });
                ReadMember(e, "num", [&](const Value& m, const std::string&) { p.num = Int32(m, w + ".num"); });
                ReadMember(e, "time", [&](const Value& m, const std::string&) { p.time = Int32(m, w + ".time"); });
                ReadMember(e, "high", [&](const Value& m, const std::string&) { p.high = Single(m, w + ".high"); });
                ReadMember(e, "sname", [&](const Value& m, const std::string&) { p.sname = String(m, w + ".sname"); });
                ReadMember(e, "sex", [&](const Value& m, const std::string&) { p.sex = String(m, w + ".sex"); });
                return p;
            });
        });
        return g;
    }

    /// Calls `read` with the member's value when the object has that member.
    template <class Read>
    void ReadMember(const Object& o, std::string_view member, Read read) {
        // The index is the member's place in the class layout, and the object's values are in the
        // same order. Looking it up by name lets files with another member order be read.
        const int index = o.layout->IndexOf(member);
        if (index < 0) return;
        read(o.values[static_cast<size_t>(index)], ShortName(*o.layout) + "." + std::string(member));
    }

    // Text after the last dot, used for error paths: "QuorvelGame.Modules.Data.GameData" gives
    // "GameData". A name without a dot is kept whole.
    static std::string ShortName(const ClassLayout& layout) {
        const size_t dot = layout.name.rfind('.');
        return dot == std::string::npos ? layout.name : layout.name.substr(dot + 1);
    }

    template <class T, class ReadElement>
    SavedList<T> List(const Value& v, std::string_view element, const std::string& at, ReadElement read) {
        if (v.kind == Value::Kind::Null) return {};
        const Object& list = Instance(v, at);
        if (!IsListOf(*list.layout, element)) {
            throw NrbfError(at + " is a " + list.layout->name + ", not a list of " + std::string(element));
        }
        // These may each be null when the member is missing. A missing _size or _version counts as
        // 0, and a missing or null _items as an array of length 0.
        const Value* items = MemberValue(list, "_items");
        const Value* size = MemberValue(list, "_size");
        const Value* version = MemberValue(list, "_version");
        const int32_t count = size ? Int32(*size, at + "._size") : 0;
        const int32_t changes = version ? Int32(*version, at + "._version") : 0;
        const std::vector<Value>* slots = nullptr;
        if (items && items->kind != Value::Kind::Null) {
            const Object& array = ObjectOf(*items, at + "._items");
            if (array.kind != Object::Kind::Array) throw NrbfError(at + "._items is not an array");
            slots = &array.values;
        }
        const size_t capacity = slots ? slots->size() : 0;
        // The sign is tested first, because a negative count cast to size_t would become huge.
        // Five entries in an array of four throw. With no array the capacity is 0, so a count that
        // passes is 0 and the loop below does not touch the null `slots`.
        if (count < 0 || static_cast<size_t>(count) > capacity) {
            throw NrbfError(at + " counts " + std::to_string(count) + " entries in an array of " +
                            std::to_string(capacity));
        }
        std::vector<T> entries;
        entries.reserve(static_cast<size_t>(count));
        for (int32_t k = 0; k < count; ++k) {
            const std::string where = at + "[" + std::to_string(k) + "]";
            const Value& slot = (*slots)[static_cast<size_t>(k)];
            // Slots from `count` onwards are spare capacity and are not looked at, so nulls are
            // fine there; a null among the first `count` is an error.
            if (slot.kind == Value::Kind::Null) throw NrbfError(where + " is null");
            const Object& entry = Instance(slot, where);
            // Each entry is checked by its own class, not by the element class the array declares.
            if (!IsDataClass(*entry.layout, element)) {
                throw NrbfError(where + " is a " + entry.layout->name + ", not a " + std::string(element));
            }
            entries.push_back(read(entry, where));
        }
        // The array's length and _version go along with the entries because ListValue writes both
        // out again, as the number of slots and as _version.
        return SavedList<T>::FromSaved(std::move(entries), static_cast<int32_t>(capacity), changes);
    }

    // Returns null for a missing member, so callers can tell that from a member that holds a null
    // value. The pointer leads into the graph's object and is good while the graph lives.
    static const Value* MemberValue(const Object& o, std::string_view member) {
        const int index = o.layout->IndexOf(member);
        return index < 0 ? nullptr : &o.values[static_cast<size_t>(index)];
    }

    // A null value also throws here, so callers that accept null, such as String and List, must
    // test for it before they call.
    const Object& ObjectOf(const Value& v, const std::string& at) {
        if (v.kind != Value::Kind::Object) throw NrbfError(at + " is not an object");
        return m_graph.At(v.objectId);
    }

    const Object& Instance(const Value& v, const std::string& at) {
        const Object& o = ObjectOf(v, at);
        if (o.kind != Object::Kind::Class) throw NrbfError(at + " is not a class instance");
        return o;
    }

    // Strings are objects of the graph, reached by id like class instances, hence the lookup. The
    // text is copied out.
    std::string String(const Value& v, const std::string& at) {
        if (v.kind == Value::Kind::Null) return {};
        const Object& o = ObjectOf(v, at);
        if (o.kind != Object::Kind::String) throw NrbfError(at + " is not a string");
        return o.text;
    }

    // Types not listed, such as Boolean, Single and Double, are refused as integers even if their
    // value is a whole number.
    static bool IsInteger(PrimitiveType t) {
        switch (t) {
            case PrimitiveType::Byte:
            case PrimitiveType::SByte:
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16:
            case PrimitiveType::Int32:
            case PrimitiveType::UInt32:
            case PrimitiveType::Int64: return true;
            default: return false;
        }
    }

    static int32_t Int32(const Value& v, const std::string& at) {
        if (v.kind != Value::Kind::Primitive || !IsInteger(v.type)) throw NrbfError(at + " is not an integer");
        // Wider types are accepted as long as the value fits: an Int64 of 7 passes, a UInt32 of
        // 3000000000 throws. The check must precede the cast, which would otherwise change the
        // number silently.
        if (v.integer < std::numeric_limits<int32_t>::min() || v.integer > std::numeric_limits<int32_t>::max()) {
            throw NrbfError(at + " is out of the 32-bit range");
        }
        return static_cast<int32_t>(v.integer);
    }

    // A Double is accepted and narrowed to float, which can lose digits. Integer types are
    // refused.
    static float Single(const Value& v, const std::string& at) {
        if (v.kind != Value::Kind::Primitive ||
            (v.type != PrimitiveType::Single && v.type != PrimitiveType::Double)) {
            throw NrbfError(at + " is not a floating-point number");
        }
        return static_cast<float>(v.real);
    }

    static bool Boolean(const Value& v, const std::string& at) {
        if (v.kind != Value::Kind::Primitive || v.type != PrimitiveType::Boolean) {
            throw NrbfError(at + " is not a boolean");
        }
        return v.integer != 0;
    }

    /// An enumeration value written as its class (value__) or, by other writers, as a plain
    /// integer; it must be one of the enumeration's values 0 to `last`.
    int32_t Enumeration(const Value& v, std::string_view name, int32_t last, const std::string& at) {
        int32_t value = 0;
        if (v.kind == Value::Kind::Primitive) {
            value = Int32(v, at);
        } else {
            // Instance also rejects null, so an enumeration member that is present must hold a
            // value; only a missing member falls back to the default.
            const Object& o = Instance(v, at);
            if (!IsDataClass(*o.layout, name)) {
                throw NrbfError(at + " is a " + o.layout->name + ", not a " + std::string(name));
            }
            const Value* underlying = MemberValue(o, "value__");
            if (!underlying) throw NrbfError(at + " has no value__");
            value = Int32(*underlying, at + ".value__");
        }
        // This applies to both forms, so a plain 3 and a value__ of 3 are equally refused for an
        // age, whose `last` is 2.
        if (value < 0 || value > last) {
            throw NrbfError(at + " holds " + std::to_string(value) + ", which is not a " + std::string(name));
        }
        return value;
    }

    // Held by reference, so the graph must outlive the reader.
    const Graph& m_graph;
};

}  // namespace

SaveRecord DecodeRecord(std::string_view bytes) {
    const Graph graph = ReadGraph(bytes);
    // The graph stays alive in this function while Root runs. The strings in the record are
    // copies, so the result does not depend on the graph afterwards.
    return RecordReader(graph).Root();
}

}  // namespace qv::nrbf
