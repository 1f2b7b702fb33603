/*
 * Converts between name/value lists and URL-encoded form bodies. EncodeForm puts each side through
 * UrlEncode before adding '=' and '&', and DecodeForm splits on those signs before calling
 * UrlDecode, so separators inside a name or value survive the round trip. The text is handled byte
 * by byte, with no check of its character encoding.
 */
#include "net/http/FormFields.h"

namespace qv {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string UrlEncode(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes from 0x80 up give a valid digit index; the UTF-8 bytes of "é" become
    // "%C3%A9".
    for (const unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0xF];
        }
    }
    return out;
}

std::string UrlDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            // The loop's own step passes the third character, so "%41" adds 'A' and moves on by
            // three.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string EncodeForm(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // A written pair holds at least its '=', so an empty body means that no pair came before.
        if (!body.empty()) body += '&';
        body += UrlEncode(name);
        body += '=';
        body += UrlEncode(value);
    }
    return body;
}

FormFields DecodeForm(std::string_view body) {
    FormFields fields;
    while (!body.empty()) {
        const auto amp = body.find('&');
        const std::string_view part = body.substr(0, amp);
        const auto eq = part.find('=');
        // Empty parts are skipped, and only the first '=' divides: "a=b=c&&d" gives a with "b=c",
        // then d with an empty value.
        if (!part.empty())
            fields.emplace_back(UrlDecode(part.substr(0, eq)),
                                eq == std::string_view::npos ? std::string() : UrlDecode(part.substr(eq + 1)));
        if (amp == std::string_view::npos) break;
        body.remove_prefix(amp + 1);
    }
    return fields;
}

}  // namespace qv
