/*
 * Decodes a whole stream in one pass into a graph of objects keyed by id. After the header, Run
 * takes records until MessageEnd; ReadObject picks the reading by record type, and values that are
 * objects themselves come back to it through ReadRecordValue, one level deeper. Libraries and
 * class layouts collect in maps as they go by, since later records name them by id. References are
 * stored as bare ids and checked against the finished graph at the end, because a reference may
 * come before its object.
 */
#include "data/nrbf/NrbfReader.h"

#include <unordered_map>

#include "data/nrbf/ByteSource.h"

namespace qv::nrbf {

namespace {

std::string Num(int64_t n) { return std::to_string(n); }

bool IsBinaryType(uint8_t b) { return b <= static_cast<uint8_t>(BinaryType::PrimitiveArray); }

/// The primitive kinds a value can have (Null and String are not values of their own).
bool IsValuePrimitive(uint8_t b) {
    // 4 is a gap in PrimitiveType, so a plain range test would let through a number with no
    // enumerator.
    return b >= 1 && b <= 16 && b != 4;
}

/// Smallest encoding of a primitive, for checking a count against the bytes left.
size_t MinimumSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        // One byte covers Boolean, Byte and SByte, an ASCII Char, and a Decimal, whose string
        // takes at least its length byte.
        default: return 1;
    }
}

// Good for one Run: the graph is moved out at the end, and the offset, maps and value count are
// not reset.
class GraphReader {
public:
    GraphReader(std::string_view bytes, const ReadLimits& limits) : m_in(bytes), m_limits(limits) {}

    Graph Run() {
        ReadHeader();
        for (;;) {
            // Taken before the type byte is read, so that the error below names the record's own
            // position.
            const size_t at = m_in.Offset();
            const auto type = static_cast<RecordType>(m_in.U8());
            // The only way out of the loop without an exception. A stream that stops without this
            // record fails in U8, and bytes after it are not looked at.
            if (type == RecordType::MessageEnd) break;
            if (type == RecordType::BinaryLibrary) {
                ReadLibrary();
            } else if (DefinesObject(type)) {
                // The returned id is not needed here: the object is already in the graph, and
                // other objects find it by id.
                ReadObject(type, 0);
            } else {
                throw NrbfError("unexpected record type " + Num(static_cast<int>(type)) +
                                " at offset " + Num(static_cast<int64_t>(at)));
            }
        }
        // Has to wait for the last record, since a MemberReference may name an object that is
        // defined further on.
        CheckReferences();
        return std::move(m_graph);
    }

private:
    // Shared by the top-level loop and ReadRecordValue, so both accept the same object records. A
    // type added here also needs a case in ReadObject, which otherwise throws.
    static bool DefinesObject(RecordType type) {
        switch (type) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: return true;
            default: return false;
        }
    }

    void ReadHeader() {
        if (m_in.Remaining() == 0) throw NrbfError("the stream is empty");
        if (m_in.U8() != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
            throw NrbfError("the stream does not start with a serialization header");
        }
        // Kept unchecked for now, as no object has been read yet; CheckReferences makes sure that
        // it exists and is a class instance.
        m_graph.rootId = m_in.I32();
        m_in.I32();  // header id: no headers are read
        const int32_t major = m_in.I32();
        const int32_t minor = m_in.I32();
        if (major != 1 || minor != 0) {
            throw NrbfError("unsupported format version " + Num(major) + "." + Num(minor));
        }
    }

    void ReadLibrary() {
        const int32_t id = m_in.I32();
        std::string name = m_in.String();
        // emplace leaves an existing entry alone and reports false, so a repeated id is an error
        // and cannot rename a library that earlier classes used.
        if (!m_libraries.emplace(id, std::move(name)).second) {
            throw NrbfError("library id " + Num(id) + " is defined twice");
        }
    }

    const std::string& Library(int32_t id) const {
        const auto found = m_libraries.find(id);
        if (found == m_libraries.end()) throw NrbfError("reference to unknown library " + Num(id));
        return found->second;
    }

    // ---- objects -----------------------------------------------------------------------------

    /// Reads the record of one object (its type byte already read); returns the object's id.
    int32_t ReadObject(RecordType type, int depth) {
        // Top-level objects have depth 0 and each inline object adds 1, so with maxNesting at 32 a
        // depth of 32 is still read and 33 throws. This bounds the recursion, and with it the
        // stack that a stream can use.
        if (depth > m_limits.maxNesting) throw NrbfError("objects are nested too deeply");
        switch (type) {
            case RecordType::ClassWithId: {
                const int32_t id = m_in.I32();
                const int32_t metadataId = m_in.I32();
                // The metadata id is the object id of the earlier class record that carried the
                // layout. That record's object may still be in the middle of its members, because
                // ReadClassRecord stores the layout before it reads them.
                const auto layout = m_layouts.find(metadataId);
                if (layout == m_layouts.end()) {
                    throw NrbfError("object " + Num(id) + " refers to unknown class metadata " +
                                    Num(metadataId));
                }
                return ReadInstance(id, layout->second, depth);
            }
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: return ReadClassRecord(type, depth);
            case RecordType::BinaryObjectString: {
                const int32_t id = m_in.I32();
                Object string;
                string.kind = Object::Kind::String;
                string.text = m_in.String();
                return Register(id, std::move(string));
            }
            case RecordType::BinaryArray: return ReadBinaryArray(depth);
            case RecordType::ArraySinglePrimitive: {
                const int32_t id = m_in.I32();
                const size_t length = ArrayLength(m_in.I32());
                const auto primitive = ReadPrimitiveType();
                return ReadArrayElements(id, length, MemberTypeInfo{BinaryType::Primitive, primitive, {}},
                                         depth);
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                const int32_t id = m_in.I32();
                const size_t length = ArrayLength(m_in.I32());
                // The default MemberTypeInfo has kind Object, which sends ReadArrayElements down
                // the path where each element is a record of its own.
                return ReadArrayElements(id, length, MemberTypeInfo{}, depth);
            }
            default: break;
        }
        throw NrbfError("record type " + Num(static_cast<int>(type)) + " does not hold an object");
    }

    int32_t ReadClassRecord(RecordType type, int depth) {
        const bool withTypes = type == RecordType::SystemClassWithMembersAndTypes ||
                               type == RecordType::ClassWithMembersAndTypes;
        const bool withLibrary = type == RecordType::ClassWithMembers ||
                                 type == RecordType::ClassWithMembersAndTypes;
        const int32_t id = m_in.I32();
        auto layout = std::make_shared<ClassLayout>();
        layout->name = m_in.String();
        const int32_t count = m_in.I32();
        // The sign is tested first, because a negative count would turn into a huge size_t. A name
        // takes at least its length byte, so a count above the bytes left cannot be honest: 500
        // members with 200 bytes left fail here, before the reserve.
        if (count < 0 || static_cast<size_t>(count) > m_limits.maxMembersPerClass ||
            static_cast<size_t>(count) > m_in.Remaining()) {
            throw NrbfError("class " + layout->name + " claims " + Num(count) + " members");
        }
        layout->memberNames.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            std::string name = m_in.String();
            // IndexOf returns the first match, so a second member of the same name could not be
            // reached by name. The search is linear for each name, which maxMembersPerClass keeps
            // affordable.
            if (layout->IndexOf(name) >= 0) {
                throw NrbfError("class " + layout->name + " names member " + name + " twice");
            }
            layout->memberNames.push_back(std::move(name));
        }
        // The stream holds the member types before the class's own library id, so these two reads
        // cannot change places.
        if (withTypes) ReadMemberTypes(*layout);
        if (withLibrary) layout->library = Library(m_in.I32());
        // Stored before the members are read, so that an inline object of the same class among
        // them can already refer to this layout by ClassWithId. The map gets a copy of the
        // pointer, as the original is moved into ReadInstance below.
        if (!m_layouts.emplace(id, layout).second) {
            throw NrbfError("object id " + Num(id) + " is defined twice");
        }
        return ReadInstance(id, std::move(layout), depth);
    }

    void ReadMemberTypes(ClassLayout& layout) {
        const size_t count = layout.memberNames.size();
        layout.memberTypes.resize(count);
        // The format lists the kind bytes of all members first and their extra details after that,
        // hence two passes. For Primitive, String, Class the stream holds 00 01 04, then one
        // primitive byte, then a class name and a library id; String adds nothing.
        for (auto& type : layout.memberTypes) {
            const uint8_t b = m_in.U8();
            if (!IsBinaryType(b)) {
                throw NrbfError("class " + layout.name + " has a member of unknown kind " + Num(b));
            }
            type.binaryType = static_cast<BinaryType>(b);
        }
        for (auto& type : layout.memberTypes) {
            switch (type.binaryType) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray: type.primitive = ReadPrimitiveType(); break;
                case BinaryType::SystemClass: type.className = m_in.String(); break;
                case BinaryType::Class:
                    type.className = m_in.String();
                    // The name is dropped; the call moves past the id and throws when no such
                    // library has been read.
                    Library(m_in.I32());
                    break;
                default: break;
            }
        }
    }

    int32_t ReadInstance(int32_t id, std::shared_ptr<const ClassLayout> layout, int depth) {
        // Finds a repeated id before any member is read. Register tests again afterwards, because
        // an object nested in the members may have taken the same id in the meantime.
        CheckNewId(id);
        Object instance;
        instance.kind = Object::Kind::Class;
        instance.values.reserve(layout->memberNames.size());
        for (size_t i = 0; i < layout->memberNames.size(); ++i) {
            // Without declared types each value has to be a record that says what it is. A typed
            // class with no members also has an empty list, but then the loop does not run.
            if (layout->memberTypes.empty()) {
                instance.values.push_back(ReadRecordValue(depth));
            } else {
                instance.values.push_back(ReadTypedValue(layout->memberTypes[i], depth));
            }
            CountValues(1);
        }
        // Moved only now, because the loop above still reads names and types through the pointer.
        instance.layout = std::move(layout);
        return Register(id, std::move(instance));
    }

    int32_t ReadBinaryArray(int depth) {
        const int32_t id = m_in.I32();
        const uint8_t arrayType = m_in.U8();
        if (arrayType > static_cast<uint8_t>(BinaryArrayType::RectangularOffset)) {
            throw NrbfError("array " + Num(id) + " is of unknown kind " + Num(arrayType));
        }
        const int32_t rank = m_in.I32();
        // The format gives one length, and for the offset kinds one lower bound, per dimension.
        // With rank fixed at 1, the single reads below take exactly those fields.
        if (rank != 1) {
            throw NrbfError("array " + Num(id) + " has rank " + Num(rank) + "; only 1 is read");
        }
        const size_t length = ArrayLength(m_in.I32());
        const auto kind = static_cast<BinaryArrayType>(arrayType);
        if (kind == BinaryArrayType::SingleOffset || kind == BinaryArrayType::JaggedOffset ||
            kind == BinaryArrayType::RectangularOffset) {
            // Has to be read even though it is dropped, or its four bytes would be taken for the
            // element kind.
            m_in.I32();  // lower bound: the elements are read the same way
        }
        MemberTypeInfo element;
        const uint8_t b = m_in.U8();
        if (!IsBinaryType(b)) throw NrbfError("array " + Num(id) + " has elements of unknown kind");
        element.binaryType = static_cast<BinaryType>(b);
        switch (element.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: element.primitive = ReadPrimitiveType(); break;
            case BinaryType::SystemClass: element.className = m_in.String(); break;
            case BinaryType::Class:
                element.className = m_in.String();
                Library(m_in.I32());
                break;
            default: break;
        }
        return ReadArrayElements(id, length, element, depth);
    }

    // Turns a length from the stream into a size that callers can multiply and loop over. Zero and
    // the limit itself are accepted; a negative length is caught before the cast could make it
    // huge.
    size_t ArrayLength(int32_t length) const {
        if (length < 0 || static_cast<size_t>(length) > m_limits.maxArrayLength) {
            throw NrbfError("an array claims " + Num(length) + " elements");
        }
        return static_cast<size_t>(length);
    }

    int32_t ReadArrayElements(int32_t id, size_t length, const MemberTypeInfo& element, int depth) {
        CheckNewId(id);
        Object array;
        array.kind = Object::Kind::Array;
        if (element.binaryType == BinaryType::Primitive) {
            // Checked before the reserve, so that a short stream cannot cause a large allocation.
            // 1000 Int32 elements need 1000 * 4 = 4000 bytes left; for Char and Decimal the figure
            // is only a lower bound, and the reads check again.
            m_in.Need(length * MinimumSize(element.primitive));
            CountValues(length);
            array.values.reserve(length);
            for (size_t i = 0; i < length; ++i) array.values.push_back(ReadPrimitive(element.primitive));
            return Register(id, std::move(array));
        }
        // Only a starting capacity. A run of nulls packs many elements into a few bytes, so a
        // length above the bytes left can be valid and is not refused; the vector grows when
        // needed.
        array.values.reserve(std::min(length, m_in.Remaining()));
        while (array.values.size() < length) {
            const size_t left = length - array.values.size();
            const size_t nulls = ReadNullRun(left);
            if (nulls > 0) {
                // Counted before the resize, so that the limit on values applies before memory is
                // taken.
                CountValues(nulls);
                // The added elements are default Values, whose kind is Null.
                array.values.resize(array.values.size() + nulls);
                continue;
            }
            // A single ObjectNull also arrives here, as ReadNullRun handles just the two multiple
            // forms.
            array.values.push_back(ReadRecordValue(depth));
            CountValues(1);
        }
        return Register(id, std::move(array));
    }

    /// When the next record is a run of nulls, reads it and returns its length (at most
    /// `left`); otherwise reads nothing and returns 0.
    size_t ReadNullRun(size_t left) {
        m_in.Need(1);
        const size_t at = m_in.Offset();
        const auto type = static_cast<RecordType>(PeekU8());
        int64_t count = 0;
        if (type == RecordType::ObjectNullMultiple256) {
            m_in.U8();
            count = m_in.U8();
        } else if (type == RecordType::ObjectNullMultiple) {
            m_in.U8();
            count = m_in.I32();
        } else {
            return 0;
        }
        // A run of 0 must be refused, because returning 0 tells the caller that nothing was read,
        // while the record's bytes are already gone. The upper bound keeps the array at its
        // declared length: with 10 elements declared and 7 present, a run of 4 throws.
        if (count < 1 || static_cast<size_t>(count) > left) {
            throw NrbfError("a run of " + Num(count) + " nulls at offset " +
                            Num(static_cast<int64_t>(at)) + " does not fit its array");
        }
        return static_cast<size_t>(count);
    }

    uint8_t PeekU8() {
        // The copy is a view and an offset, so reading from it leaves m_in in place.
        ByteSource copy = m_in;
        return copy.U8();
    }

    // ---- values ------------------------------------------------------------------------------

    Value ReadTypedValue(const MemberTypeInfo& type, int depth) {
        // A declared primitive stands in the stream as its bare bytes, with no record type in
        // front.
        if (type.binaryType == BinaryType::Primitive) return ReadPrimitive(type.primitive);
        return ReadRecordValue(depth);
    }

    /// A member or element written as a record: null, reference, inline object or typed
    /// primitive; libraries written before it are taken in passing.
    Value ReadRecordValue(int depth) {
        // Goes round again only after a library record, which is not a value; every other case
        // returns or throws.
        for (;;) {
            const size_t at = m_in.Offset();
            const auto type = static_cast<RecordType>(m_in.U8());
            Value value;
            switch (type) {
                case RecordType::BinaryLibrary: ReadLibrary(); continue;
                case RecordType::ObjectNull: return value;
                case RecordType::MemberReference:
                    value.kind = Value::Kind::Object;
                    // Not looked up here, because the object may follow later in the stream.
                    value.objectId = m_in.I32();
                    return value;
                case RecordType::MemberPrimitiveTyped: return ReadPrimitive(ReadPrimitiveType());
                default: break;
            }
            if (!DefinesObject(type)) {
                throw NrbfError("unexpected record type " + Num(static_cast<int>(type)) +
                                " for a value at offset " + Num(static_cast<int64_t>(at)));
            }
            value.kind = Value::Kind::Object;
            // The inline object is registered in the graph like any other, and the value keeps
            // only its id. This is where the nesting depth grows.
            value.objectId = ReadObject(type, depth + 1);
            return value;
        }
    }

    PrimitiveType ReadPrimitiveType() {
        const uint8_t b = m_in.U8();
        if (IsValuePrimitive(b)) return static_cast<PrimitiveType>(b);
        // The kind byte has already been taken, so its own position is one before the current
        // offset.
        throw NrbfError("primitive kind " + Num(b) + " at offset " +
                        Num(static_cast<int64_t>(m_in.Offset() - 1)) + " is not a value kind");
    }

    Value ReadPrimitive(PrimitiveType type) {
        Value value;
        value.kind = Value::Kind::Primitive;
        value.type = type;
        switch (type) {
            case PrimitiveType::Boolean: value.integer = m_in.U8() != 0 ? 1 : 0; break;
            case PrimitiveType::Byte: value.integer = m_in.U8(); break;
            // The casts to int8_t here and int16_t below carry the sign into the 64-bit field:
            // byte FF becomes -1 and bytes FE FF become -2, while the same two bytes as UInt16
            // give 65534.
            case PrimitiveType::SByte: value.integer = static_cast<int8_t>(m_in.U8()); break;
            case PrimitiveType::Char: value.integer = ReadUtf8Char(); break;
            case PrimitiveType::Int16: value.integer = static_cast<int16_t>(m_in.Unsigned(2)); break;
            case PrimitiveType::UInt16: value.integer = static_cast<int64_t>(m_in.Unsigned(2)); break;
            case PrimitiveType::Int32: value.integer = m_in.I32(); break;
            case PrimitiveType::UInt32: value.integer = static_cast<int64_t>(m_in.Unsigned(4)); break;
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::TimeSpan:
            // All 64 bits are kept unchanged, so a UInt64 of 2^63 or more shows up as negative
            // until it is cast back.
            case PrimitiveType::DateTime: value.integer = static_cast<int64_t>(m_in.Unsigned(8)); break;
            case PrimitiveType::Single: value.real = m_in.F32(); break;
            case PrimitiveType::Double: value.real = m_in.F64(); break;
            // Reading the string moves past its bytes; integer and real stay 0 for this type.
            case PrimitiveType::Decimal: m_in.String(); break;  // kept as text in the stream only
            default: throw NrbfError("primitive kind " + Num(static_cast<int>(type)) + " has no value");
        }
        return value;
    }

    // Decodes one character of 1 to 4 bytes: the lead byte gives the number of bytes to follow and
    // the top bits, and each following byte adds 6 more. For E2 82 AC the code goes 2, then 2 * 64
    // + 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC. A lead below 0x80 is the character
    // itself.
    int64_t ReadUtf8Char() {
        const uint8_t lead = m_in.U8();
        int more = 0;
        int64_t code = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            code = lead & 0x07;
        } else if (lead >= 0xE0) {
            more = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            // C0 and C1 fall through to the error with the stray continuation bytes, since a
            // two-byte form starting with them could only spell a code below 0x80.
            more = 1;
            code = lead & 0x1F;
        } else if (lead >= 0x80) {
            throw NrbfError("a character value is not UTF-8");
        }
        // Leads F5 to FF have passed through the three-byte branch above, so they are stopped here
        // before another byte is read.
        if (lead > 0xF4) throw NrbfError("a character value is not UTF-8");
        for (int i = 0; i < more; ++i) {
            const uint8_t b = m_in.U8();
            if ((b & 0xC0) != 0x80) throw NrbfError("a character value is not UTF-8");
            code = (code << 6) | (b & 0x3F);
        }
        return code;
    }

    // ---- bookkeeping -------------------------------------------------------------------------

    void CheckNewId(int32_t id) const {
        // An early test for objects whose contents are still to be read; it reserves nothing, so
        // Register has the final say.
        if (m_graph.objects.count(id) != 0) throw NrbfError("object id " + Num(id) + " is defined twice");
    }

    int32_t Register(int32_t id, Object object) {
        // Tested before the insert, so the graph never holds more than maxObjects entries.
        if (m_graph.objects.size() >= m_limits.maxObjects) throw NrbfError("the stream holds too many objects");
        if (!m_graph.objects.emplace(id, std::move(object)).second) {
            throw NrbfError("object id " + Num(id) + " is defined twice");
        }
        return id;
    }

    void CountValues(size_t count) {
        // Called with 1 for each member or record element and with the whole length for primitive
        // arrays and null runs. Reaching maxValues exactly is still allowed.
        m_values += count;
        if (m_values > m_limits.maxValues) throw NrbfError("the stream holds too many values");
    }

    void CheckReferences() const {
        const auto root = m_graph.objects.find(m_graph.rootId);
        if (root == m_graph.objects.end()) {
            throw NrbfError("the root object " + Num(m_graph.rootId) + " is missing");
        }
        if (root->second.kind != Object::Kind::Class) throw NrbfError("the root object is not a class instance");
        for (const auto& [id, object] : m_graph.objects) {
            // Strings have no values and pass straight through. For instances and arrays, each id
            // they hold must be in the graph, which is what lets users of Graph::At follow values
            // without a failed lookup.
            for (const auto& value : object.values) {
                if (value.kind == Value::Kind::Object && m_graph.objects.count(value.objectId) == 0) {
                    throw NrbfError("object " + Num(id) + " refers to missing object " +
                                    Num(value.objectId));
                }
            }
        }
    }

    ByteSource m_in;
    // Held by reference, so the limits must live as long as the reader; ReadGraph keeps the reader
    // within one call.
    const ReadLimits& m_limits;
    Graph m_graph;
    std::unordered_map<int32_t, std::string> m_libraries;
    // Keyed by the id of the object whose record brought the layout. The pointers are shared with
    // the instances, so layouts stay alive in the returned graph after this map is gone.
    std::unordered_map<int32_t, std::shared_ptr<const ClassLayout>> m_layouts;
    size_t m_values = 0;
};

}  // namespace

Graph ReadGraph(std::string_view bytes, const ReadLimits& limits) {
    return GraphReader(bytes, limits).Run();
}

}  // namespace qv::nrbf
