/*
 * Writes a tree or web of WriteObjects as one stream, starting from the root. Objects reached by
 * reference get an id when first met and wait in a queue, while strings and inline objects are
 * written on the spot inside their owner's record. Run empties the queue, so objects come out in
 * the order they were met and references point forward to records that follow. Class layouts and
 * the library are written once and named by id afterwards.
 */
#include "data/nrbf/NrbfWriter.h"

#include <deque>
#include <limits>
#include <unordered_map>

#include "data/nrbf/ByteSink.h"

namespace qv::nrbf {

namespace {

constexpr int32_t kHeaderId = -1;

class GraphWriter {
public:
    // Keeps a reference to the library name, which must outlive the writer.
    explicit GraphWriter(const std::string& library) : m_library(library) {}

    std::string Run(const WriteObject& root) {
        // Matches ReadGraph, which refuses a stream whose root is not a class instance.
        if (!root.layout) throw NrbfError("NrbfWriter: the root must be a class instance");
        // Comes before the header because the header names the root's id. As the first id given
        // out it is 1, and the same call queues the root as the first record.
        const int32_t rootId = Assign(root);
        m_out.U8(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
        m_out.I32(rootId);
        m_out.I32(kHeaderId);
        m_out.I32(1);  // major version
        m_out.I32(0);  // minor version
        // Writing a record may queue further objects. Each referenced object is queued just once,
        // when it gets its id, so the loop ends even when objects refer to each other in a circle.
        while (!m_queue.empty()) {
            const WriteObject* next = m_queue.front();
            m_queue.pop_front();
            if (next->layout) {
                WriteClassRecord(*next, m_ids.at(next));
            } else {
                WriteArray(*next, m_ids.at(next));
            }
        }
        m_out.U8(static_cast<uint8_t>(RecordType::MessageEnd));
        return m_out.Take();
    }

private:
    // One counter serves objects, strings and the library, so no two of them share a number. Ids
    // start at 1, which leaves 0 free to mean that no library has been written.
    int32_t NextId() { return ++m_counter; }

    /// Gives a newly met object its id and queues it to be written.
    int32_t Assign(const WriteObject& object) {
        const int32_t id = NextId();
        // Identity is the address, so two equal but separate objects get two records. The objects
        // must stay alive and in place until Run returns.
        m_ids.emplace(&object, id);
        m_queue.push_back(&object);
        return id;
    }

    /// The library record, written once, just before the first record that names it.
    int32_t LibraryId() {
        // This writes directly to the output, so callers have to fetch the id before the first
        // byte of their own record. For an inline object the library record then lands between a
        // member and its value, where ReadRecordValue accepts it.
        if (m_libraryId == 0) {
            m_libraryId = NextId();
            m_out.U8(static_cast<uint8_t>(RecordType::BinaryLibrary));
            m_out.I32(m_libraryId);
            m_out.String(m_library);
        }
        return m_libraryId;
    }

    void WriteClassRecord(const WriteObject& object, int32_t id) {
        const WriteClass& layout = *object.layout;
        // The three lists are walked by one index below, so their sizes must agree.
        if (layout.memberNames.size() != layout.memberTypes.size() ||
            layout.memberNames.size() != object.members.size()) {
            throw NrbfError("NrbfWriter: class " + layout.name + " has mismatched members");
        }
        // Classes are recognised by name alone. Objects with the same class name must therefore
        // have the same member names and types, as the layout of the first one is used to read the
        // rest.
        const auto known = m_classIds.find(layout.name);
        if (known != m_classIds.end()) {
            m_out.U8(static_cast<uint8_t>(RecordType::ClassWithId));
            m_out.I32(id);
            m_out.I32(known->second);
        } else {
            // Recorded before the members are written, so an inline member of the same class
            // already uses the short ClassWithId form.
            m_classIds.emplace(layout.name, id);
            WriteLayout(layout, id);
        }
        for (size_t i = 0; i < object.members.size(); ++i) {
            WriteMember(layout.name + "." + layout.memberNames[i], layout.memberTypes[i],
                        object.members[i]);
        }
    }

    void WriteLayout(const WriteClass& layout, int32_t id) {
        bool needsLibrary = !layout.system;
        // A system class needs the library too when one of its members is of kind Class, because
        // the details of that member carry a library id.
        for (const auto& type : layout.memberTypes) needsLibrary |= type.binaryType == BinaryType::Class;
        const int32_t library = needsLibrary ? LibraryId() : 0;

        m_out.U8(static_cast<uint8_t>(layout.system ? RecordType::SystemClassWithMembersAndTypes
                                                    : RecordType::ClassWithMembersAndTypes));
        m_out.I32(id);
        m_out.String(layout.name);
        m_out.I32(static_cast<int32_t>(layout.memberNames.size()));
        for (const auto& name : layout.memberNames) m_out.String(name);
        for (const auto& type : layout.memberTypes) m_out.U8(static_cast<uint8_t>(type.binaryType));
        // A second pass, since the reader expects the kind bytes of all members together before
        // the first detail.
        for (const auto& type : layout.memberTypes) {
            switch (type.binaryType) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray: m_out.U8(static_cast<uint8_t>(type.primitive)); break;
                case BinaryType::SystemClass: m_out.String(type.className); break;
                case BinaryType::Class:
                    m_out.String(type.className);
                    m_out.I32(library);
                    break;
                default: break;
            }
        }
        if (!layout.system) m_out.I32(library);
    }

    void WriteMember(const std::string& where, const MemberType& type, const WriteValue& value) {
        using Kind = WriteValue::Kind;
        if (type.binaryType != BinaryType::Primitive) {
            WriteRecordValue(where, value);
            return;
        }
        // Declared type and value kind must agree, as the bytes carry no tag: a Single written for
        // an Int32 would be read back as a wrong number without an error.
        if (type.primitive == PrimitiveType::Int32 && value.kind == Kind::Int32) {
            m_out.I32(value.int32);
        } else if (type.primitive == PrimitiveType::Single && value.kind == Kind::Single) {
            m_out.F32(value.single);
        } else if (type.primitive == PrimitiveType::Boolean && value.kind == Kind::Boolean) {
            m_out.U8(value.boolean ? 1 : 0);
        } else {
            throw NrbfError("NrbfWriter: " + where + " holds a value of another kind than declared");
        }
    }

    void WriteRecordValue(const std::string& where, const WriteValue& value) {
        using Kind = WriteValue::Kind;
        switch (value.kind) {
            case Kind::Null: m_out.U8(static_cast<uint8_t>(RecordType::ObjectNull)); return;
            case Kind::String:
                m_out.U8(static_cast<uint8_t>(RecordType::BinaryObjectString));
                // Strings take a new id each time and are not entered in m_ids, so equal texts are
                // written again in full and nothing refers back to them.
                m_out.I32(NextId());
                m_out.String(value.text);
                return;
            case Kind::Reference: WriteReference(where, value); return;
            case Kind::Inline:
                if (!value.object || !value.object->layout) break;
                // The negative id still comes from the shared counter, so it stays unique: after
                // id 6 the inline object gets -7. It is not entered in m_ids, so an object used
                // inline twice is written twice.
                WriteClassRecord(*value.object, -NextId());
                return;
            default: break;
        }
        throw NrbfError("NrbfWriter: " + where + " cannot be written as a record");
    }

    void WriteReference(const std::string& where, const WriteValue& value) {
        if (!value.object) throw NrbfError("NrbfWriter: " + where + " refers to nothing");
        const auto known = m_ids.find(value.object.get());
        // An object met for the first time is only queued here; its record follows later, and the
        // reader checks references after the last record.
        const int32_t id = known != m_ids.end() ? known->second : Assign(*value.object);
        m_out.U8(static_cast<uint8_t>(RecordType::MemberReference));
        m_out.I32(id);
    }

    void WriteArray(const WriteObject& array, int32_t id) {
        if (array.elements.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
            throw NrbfError("NrbfWriter: an array of " + array.elementClass + " is too long");
        }
        // Fetched before the record starts, because the first call writes a library record of its
        // own.
        const int32_t library = LibraryId();
        m_out.U8(static_cast<uint8_t>(RecordType::BinaryArray));
        m_out.I32(id);
        m_out.U8(static_cast<uint8_t>(BinaryArrayType::Single));
        m_out.I32(1);  // rank
        m_out.I32(static_cast<int32_t>(array.elements.size()));
        m_out.U8(static_cast<uint8_t>(BinaryType::Class));
        m_out.String(array.elementClass);
        m_out.I32(library);

        const std::string where = array.elementClass + "[]";
        // Nulls are held back and counted until a reference or the end of the array. Elements ref,
        // null, null, ref, null come out as a reference, a run of 2, a reference and a single
        // ObjectNull.
        int64_t nulls = 0;
        for (const auto& element : array.elements) {
            if (element.kind == WriteValue::Kind::Null) {
                ++nulls;
                continue;
            }
            WriteNulls(nulls);
            nulls = 0;
            if (element.kind != WriteValue::Kind::Reference) {
                throw NrbfError("NrbfWriter: " + where + " holds an element that is not a reference");
            }
            WriteReference(where, element);
        }
        // Writes the nulls at the end of the array, which no later element would flush.
        WriteNulls(nulls);
    }

    // Picks the shortest record: 1 byte for a single null, 2 bytes for runs of 2 to 255, which fit
    // a one-byte count, and 5 bytes from 256 on. A count of 0 writes nothing, as the reader
    // refuses empty runs.
    void WriteNulls(int64_t count) {
        if (count == 1) {
            m_out.U8(static_cast<uint8_t>(RecordType::ObjectNull));
        } else if (count > 1 && count < 256) {
            m_out.U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
            m_out.U8(static_cast<uint8_t>(count));
        } else if (count >= 256) {
            m_out.U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
            // Fits an int32_t, because WriteArray has already limited the number of elements.
            m_out.I32(static_cast<int32_t>(count));
        }
    }

    const std::string& m_library;
    ByteSink m_out;
    int32_t m_counter = 0;
    int32_t m_libraryId = 0;
    std::unordered_map<const WriteObject*, int32_t> m_ids;
    // Class name to the id of the first object written with that class, which later ClassWithId
    // records give as their metadata id.
    std::unordered_map<std::string, int32_t> m_classIds;
    std::deque<const WriteObject*> m_queue;
};

}  // namespace

std::string WriteGraph(const WriteObject& root, const std::string& libraryName) {
    return GraphWriter(libraryName).Run(root);
}

}  // namespace qv::nrbf
