#pragma once
// UTF-8 <-> UTF-16 for the JSON reader, which counts positions in UTF-16 units. Bytes that are not
// UTF-8 and unpaired surrogates become U+FFFD, so any input converts.

#include <string>
#include <string_view>

namespace qv::utf16 {

std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);

}  // namespace qv::utf16
