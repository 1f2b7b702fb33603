#pragma once
// ByteSink: little-endian output of the format's numbers and length-prefixed strings.

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::nrbf {

class ByteSink {
public:
    void U8(uint8_t v) { m_bytes.push_back(static_cast<char>(v)); }
    void I32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) U8(static_cast<uint8_t>(u >> shift));
    }
    void F32(float v) { I32(static_cast<int32_t>(std::bit_cast<uint32_t>(v))); }
    /// The UTF-8 bytes behind their count, 7 bits per byte, low bits first, high bit = more.
    void String(std::string_view text) {
        auto length = static_cast<uint32_t>(text.size());
        while (length >= 0x80) {
            U8(static_cast<uint8_t>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<uint8_t>(length));
        m_bytes.append(text);
    }

    const std::string& Bytes() const { return m_bytes; }
    std::string Take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

}  // namespace qv::nrbf
