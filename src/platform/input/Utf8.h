#pragma once
// UTF-8 helpers for typed text and text widgets: validation, a safe replacement for bad bytes,
// and code-point positions (a caret or a character limit counts code points, not bytes).

#include <cstddef>
#include <string>
#include <string_view>

namespace qv::utf8 {

/// U+FFFD, shown in place of each invalid sequence.
inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

/// Byte offset of the first invalid sequence, or npos when `text` is valid UTF-8 (no overlong
/// forms, no surrogates, nothing above U+10FFFF).
size_t FirstInvalid(std::string_view text);
inline bool IsValid(std::string_view text) { return FirstInvalid(text) == std::string_view::npos; }

/// `text` with every invalid sequence replaced by U+FFFD.
std::string Sanitize(std::string_view text);

/// Number of code points of valid UTF-8 text.
size_t CodePointCount(std::string_view text);
/// Byte offset of code point `index` (clamped to the end).
size_t ByteOffset(std::string_view text, size_t index);
/// Length in bytes of the sequence that starts at `offset` of valid text (1 at the end).
size_t SequenceLength(std::string_view text, size_t offset);

/// Calls fn(codePoint, bytes) for each code point of valid UTF-8 text.
template <class Fn>
void ForEachCodePoint(std::string_view text, Fn&& fn);

/// Decodes the code point at `offset` of valid text.
char32_t DecodeAt(std::string_view text, size_t offset);

template <class Fn>
void ForEachCodePoint(std::string_view text, Fn&& fn) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = SequenceLength(text, i);
        fn(DecodeAt(text, i), text.substr(i, n));
        i += n;
    }
}

}  // namespace qv::utf8
