#pragma once
// An ordered list of text form fields and its "application/x-www-form-urlencoded" body.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

using FormFields = std::vector<std::pair<std::string, std::string>>;

/// Percent-encodes everything but letters, digits and "-_.~" (a blank becomes "%20").
std::string UrlEncode(std::string_view text);
/// Reverses UrlEncode; '+' reads as a blank, a broken escape is kept as it is.
std::string UrlDecode(std::string_view text);
/// name=value pairs, each side encoded, joined by '&', in order.
std::string EncodeForm(const FormFields& fields);
/// The pairs of an encoded form body, in order; a part without '=' has an empty value.
FormFields DecodeForm(std::string_view body);

}  // namespace qv
