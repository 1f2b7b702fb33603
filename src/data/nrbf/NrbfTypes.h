#pragma once
// The vocabulary of the .NET remoting binary format ([MS-NRBF]) that save files are written in:
// record kinds, member kinds and primitive kinds, with the numbers the format gives them, and
// the error every reading problem is reported with.
//
// All numbers in the format are little-endian; strings are UTF-8 behind a 7-bit variable-length
// byte count (1 to 5 bytes).

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qv::nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

/// How a member's or an array element's type is described.
enum class BinaryType : uint8_t {
    Primitive = 0,       ///< followed by a PrimitiveType
    String = 1,
    Object = 2,
    SystemClass = 3,     ///< followed by the class name
    Class = 4,           ///< followed by the class name and the library id
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,  ///< followed by a PrimitiveType
};

enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// A stream that is not a readable record: truncated, malformed, of an unknown shape, or over
/// the reader's limits. The text says what and, where it helps, at which byte offset.
class NrbfError : public std::runtime_error {
public:
    explicit NrbfError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace qv::nrbf
