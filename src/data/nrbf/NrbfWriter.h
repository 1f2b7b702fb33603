#pragma once
// NrbfWriter: writes an object graph the way the .NET binary formatter does, so that the files
// it makes are read there and files made there are read here.
//
// The graph is described with WriteClass (a class layout: name, member names and types),
// WriteObject (an instance of a class, or a one-dimensional array of class instances) and
// WriteValue (a member's or element's value). What comes out:
//   - the header (root id 1, header id -1, version 1.0), then the records, then MessageEnd;
//   - one id counter: the root gets 1, the library 2 (written before the first record that
//     names it), then every new string or referenced object the next number as it is met;
//   - a user class's first object as ClassWithMembersAndTypes (ending with the library id), a
//     system class's as SystemClassWithMembersAndTypes; later objects of the same class as
//     ClassWithId pointing at the first object's id;
//   - strings inline as BinaryObjectString, nulls as ObjectNull;
//   - referenced objects (Reference values) as MemberReference, the objects themselves after
//     the current one, first referenced first written;
//   - value-type objects (Inline values, e.g. enumeration values) inline, with the next id of
//     the counter negated;
//   - arrays as BinaryArray (single, rank 1) of Class elements, runs of nulls as ObjectNull
//     (one), ObjectNullMultiple256 (up to 255) or ObjectNullMultiple.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/nrbf/NrbfTypes.h"

namespace qv::nrbf {

/// A member's declared type.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    /// For Primitive.
    PrimitiveType primitive = PrimitiveType::Null;
    /// For SystemClass and Class; a Class lives in the writer's one library.
    std::string className;

    static MemberType Primitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::Null, {}}; }
    static MemberType SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name)};
    }
    static MemberType Class(std::string name) {
        return {BinaryType::Class, PrimitiveType::Null, std::move(name)};
    }
};

struct WriteClass {
    std::string name;
    /// A class of the system library (no library id), e.g. the generic list.
    bool system = false;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
};

struct WriteObject;

struct WriteValue {
    enum class Kind : uint8_t { Null, Int32, Single, Boolean, String, Reference, Inline };
    Kind kind = Kind::Null;
    int32_t int32 = 0;
    float single = 0.0f;
    bool boolean = false;
    std::string text;
    /// For Reference and Inline.
    std::shared_ptr<const WriteObject> object;

    static WriteValue Null() { return {}; }
    static WriteValue Int32(int32_t v) { WriteValue w; w.kind = Kind::Int32; w.int32 = v; return w; }
    static WriteValue Single(float v) { WriteValue w; w.kind = Kind::Single; w.single = v; return w; }
    static WriteValue Boolean(bool v) { WriteValue w; w.kind = Kind::Boolean; w.boolean = v; return w; }
    static WriteValue String(std::string v) {
        WriteValue w;
        w.kind = Kind::String;
        w.text = std::move(v);
        return w;
    }
    static WriteValue Reference(std::shared_ptr<const WriteObject> o) {
        WriteValue w;
        w.kind = Kind::Reference;
        w.object = std::move(o);
        return w;
    }
    static WriteValue Inline(std::shared_ptr<const WriteObject> o) {
        WriteValue w;
        w.kind = Kind::Inline;
        w.object = std::move(o);
        return w;
    }
};

struct WriteObject {
    /// Set for a class instance; its member values follow the layout's order.
    std::shared_ptr<const WriteClass> layout;
    std::vector<WriteValue> members;
    /// For an array (no layout): the element class (in the writer's library) and the
    /// elements, References or Nulls, as many as the array is long.
    std::string elementClass;
    std::vector<WriteValue> elements;
};

/// The bytes of the graph under `root` (a class instance), every user class in `libraryName`.
/// Throws NrbfError for a graph it cannot express (a value of the wrong kind for its member).
std::string WriteGraph(const WriteObject& root, const std::string& libraryName);

}  // namespace qv::nrbf
