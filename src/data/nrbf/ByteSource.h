/*
 * Turns a borrowed byte view into numbers and strings by moving one offset forward. The multi-byte
 * numbers go through Unsigned, which checks the whole width before it touches a byte, so a failed
 * read leaves the offset where it was. The viewed bytes must outlive the source and its copies.
 */
#pragma once
// ByteSource: bounds-checked little-endian input. Every read checks the bytes left first and
// throws NrbfError naming the offset when the stream ends too early.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/nrbf/NrbfTypes.h"

namespace qv::nrbf {

class ByteSource {
public:
    explicit ByteSource(std::string_view bytes) : m_bytes(bytes) {}

    size_t Offset() const { return m_offset; }
    // Cannot wrap below zero, because the offset moves only over bytes that Need has already
    // covered.
    size_t Remaining() const { return m_bytes.size() - m_offset; }

    void Need(size_t count) const {
        if (count > Remaining()) {
            throw NrbfError("the stream ends early: " + std::to_string(count) +
                            " bytes needed at offset " + std::to_string(m_offset) + ", " +
                            std::to_string(Remaining()) + " left");
        }
    }

    uint8_t U8() {
        Need(1);
        return static_cast<uint8_t>(m_bytes[m_offset++]);
    }
    uint64_t Unsigned(int bytes) {
        Need(static_cast<size_t>(bytes));
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            // The inner cast keeps a byte of 0x80 or more from being sign-extended over the higher
            // bits. Bytes 2C 01 give 0x2C | 0x01 << 8 = 300.
            value |= static_cast<uint64_t>(static_cast<uint8_t>(m_bytes[m_offset++])) << (8 * i);
        }
        return value;
    }
    int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Unsigned(4))); }
    float F32() { return std::bit_cast<float>(static_cast<uint32_t>(Unsigned(4))); }
    double F64() { return std::bit_cast<double>(Unsigned(8)); }

    /// A length-prefixed UTF-8 string: a 7-bit count of 1 to 5 bytes, then the bytes.
    std::string String() {
        const size_t start = m_offset;
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            const uint8_t b = U8();
            // Four bytes fill 28 bits, so the fifth may add just 3 more. The test also refuses a
            // fifth byte with its high bit set, which bounds the loop.
            if (i == 4 && b > 0x07) {
                throw NrbfError("a string length at offset " + std::to_string(start) +
                                " is over 2^31 - 1");
            }
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        Need(length);
        std::string text(m_bytes.substr(m_offset, length));
        m_offset += length;
        return text;
    }

private:
    std::string_view m_bytes;
    size_t m_offset = 0;
};

}  // namespace qv::nrbf
