/*
 * Checks, repairs and walks UTF-8 text without keeping any state. ValidSequenceAt decides what
 * counts as a sequence, and the other functions build on its answer. SequenceLength turns its 0
 * for bad bytes into 1, so loops that count or seek still advance on broken text.
 */
#include "platform/input/Utf8.h"

namespace qv::utf8 {

namespace {

/// Length of the valid sequence at `i`, or 0 when the bytes there are not valid UTF-8.
size_t ValidSequenceAt(std::string_view s, size_t i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // checks.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) return 1;
    size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // C0 and C1 could only begin overlong forms, so two-byte leads start at C2.
    if (b0 >= 0xC2 && b0 <= 0xDF) length = 2;
    else if (b0 == 0xE0) { length = 3; lo = 0xA0; }
    else if (b0 >= 0xE1 && b0 <= 0xEC) length = 3;
    else if (b0 == 0xED) { length = 3; hi = 0x9F; }  // no surrogates
    else if (b0 >= 0xEE && b0 <= 0xEF) length = 3;
    else if (b0 == 0xF0) { length = 4; lo = 0x90; }
    else if (b0 >= 0xF1 && b0 <= 0xF3) length = 4;
    else if (b0 == 0xF4) { length = 4; hi = 0x8F; }  // nothing above U+10FFFF
    else return 0;
    // Must precede the reads below: a sequence cut off by the end of the text is invalid.
    if (i + length > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

}  // namespace

size_t FirstInvalid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = ValidSequenceAt(text, i);
        if (n == 0) return i;
        i += n;
    }
    return std::string_view::npos;
}

std::string Sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = ValidSequenceAt(text, i);
        if (n == 0) {
            // For E2 82 41, E2 gives the replacement, 82 is skipped and 41 is kept as "A".
            out += kReplacement;
            ++i;
            // One replacement per broken sequence: skip its stray continuation bytes too.
            while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

size_t SequenceLength(std::string_view text, size_t offset) {
    if (offset >= text.size()) return 1;
    const size_t n = ValidSequenceAt(text, offset);
    return n == 0 ? 1 : n;
}

// Each byte of a broken sequence counts as one: E2 82 41 gives 3, but 2 once sanitized.
size_t CodePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += SequenceLength(text, i)) ++count;
    return count;
}

// For "éa", index 1 gives byte 2 and index 5 gives 3, the end.
size_t ByteOffset(std::string_view text, size_t index) {
    size_t i = 0;
    for (size_t k = 0; k < index && i < text.size(); ++k) i += SequenceLength(text, i);
    return i < text.size() ? i : text.size();
}

char32_t DecodeAt(std::string_view text, size_t offset) {
    if (offset >= text.size()) return 0;
    const auto b = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[offset + k])); };
    switch (SequenceLength(text, offset)) {
        // C3 A9 gives (3 << 6) | 0x29 = 0xE9, "é".
        case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        // ASCII, or an invalid byte returned as its own value.
        default: return b(0);
    }
}

}  // namespace qv::utf8
