/*
 * Parses JSON text into a JsonMap by recursive descent over UTF-16 units. FromJson checks the
 * length, converts the text and hands it to a Reader, which treats the whole document as the
 * inside of an unseen object. ParseObject, ParseArray, ParsePair and ParseValue call one another
 * and advance the one position p, with NextToken telling them what comes next. Input that is
 * refused raises InvalidJsonException. The one-argument FromJson then unwraps the single object of
 * the document.
 */
#include "net/json/JsonParser.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>

#include "net/json/Utf16.h"

namespace qv {
namespace {

// Slashes and backslashes count as blanks between tokens. Escapes inside strings are not affected,
// because ParseString reads its characters itself.
bool IsWhite(char16_t c) {
    return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32 || c == u'/' || c == u'\\';
}

bool IsNumberChar(char16_t c) {
    return c == u'+' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || c == u'E' || c == u'e';
}

JsonToken Classify(char16_t c) {
    switch (c) {
        case u'{': return JsonToken::LeftBrace;
        case u'}': return JsonToken::RightBrace;
        case u':': return JsonToken::Colon;
        case u',': return JsonToken::Comma;
        case u'[': return JsonToken::LeftBracket;
        case u']': return JsonToken::RightBracket;
        case u'"': return JsonToken::String;
        // The first letters of true, false and null come out as Unknown here; NextToken recognises
        // the words afterwards.
        default: return IsNumberChar(c) ? JsonToken::Number : JsonToken::Unknown;
    }
}

std::string At(std::ptrdiff_t p) { return std::to_string(p); }

// Digits, an optional point and an optional exponent, as the invariant float rules take them.
bool IsNumberText(std::u16string_view run) {
    // Looser than the JSON grammar: "+1", ".5", "5." and "007" pass, while ".", "1e" and "1-2"
    // fail.
    std::size_t i = 0;
    if (i < run.size() && (run[i] == u'+' || run[i] == u'-')) ++i;
    std::size_t digits = 0;
    while (i < run.size() && run[i] >= u'0' && run[i] <= u'9') ++i, ++digits;
    if (i < run.size() && run[i] == u'.') {
        ++i;
        while (i < run.size() && run[i] >= u'0' && run[i] <= u'9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < run.size() && (run[i] == u'e' || run[i] == u'E')) {
        ++i;
        if (i < run.size() && (run[i] == u'+' || run[i] == u'-')) ++i;
        std::size_t exponent = 0;
        while (i < run.size() && run[i] >= u'0' && run[i] <= u'9') ++i, ++exponent;
        if (exponent == 0) return false;
    }
    return i == run.size();
}

double ToDoubleInvariant(const std::string& text) {
    // strtod_l with the C locale: '.' is the separator whatever the process locale is; overflow
    // gives an infinity and underflow zero, as the invariant rules do.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    // No end pointer is needed, because ParseNumber calls this only after IsNumberText has
    // accepted the whole run.
    return strtod_l(text.c_str(), nullptr, c_locale);
}

// One parse: the text and the shared position p (signed: the document starts at -1).
class Reader {
public:
    explicit Reader(std::u16string_view text) : m_Text(text), m_Length(static_cast<std::ptrdiff_t>(text.size())) {}

    std::ptrdiff_t p = 0;

    // Skips blanks and names the next token. For punctuation, strings and numbers p stays on the
    // token's first character, so asking twice gives the same answer; true, false and null are
    // consumed at once, and p then stands behind the word.
    JsonToken NextToken() {
        while (p < m_Length && IsWhite(m_Text[p])) ++p;
        if (p < 0 || p >= m_Length) return JsonToken::Unknown;
        JsonToken token = Classify(m_Text[p]);
        if (Keyword(u"true")) token = JsonToken::True;
        else if (Keyword(u"false")) token = JsonToken::False;
        else if (Keyword(u"null")) token = JsonToken::Null;
        return token;
    }

    // Starts with p just before or on the opening brace's place and steps forward by one. Members
    // without a name, such as the document's own value, get one from the current size of the map:
    // a first object is "object0", an array after it "array1".
    JsonMap ParseObject() {
        DepthGuard guard(*this);
        JsonMap map;
        ++p;
        while (!AtEnd()) {
            switch (NextToken()) {
                case JsonToken::String: {
                    auto [key, value] = ParsePair();
                    map.Add(std::move(key), std::move(value));
                    break;
                }
                case JsonToken::LeftBrace: {
                    JsonMap inner = ParseObject();
                    map.Add("object" + std::to_string(map.size()), std::move(inner));
                    ++p;
                    break;
                }
                case JsonToken::LeftBracket: {
                    JsonList inner = ParseArray();
                    map.Add("array" + std::to_string(map.size()), std::move(inner));
                    ++p;
                    break;
                }
                case JsonToken::Comma: ++p; break;
                case JsonToken::RightBrace: ++p; return map;
                default:
                    throw InvalidJsonException("Invalid JSON found while parsing an object at index " + At(p) + ".");
            }
        }
        return map;
    }

private:
    // Limits the recursion, and with it the use of the call stack. The unseen document object
    // counts as one level. If the constructor throws, the count is not lowered again, which does
    // not matter because the parse ends there.
    struct DepthGuard {
        explicit DepthGuard(Reader& reader) : r(reader) {
            if (++r.m_Depth > JsonParser::kMaxDepth)
                throw InvalidJsonException("JSON nested deeper than " + std::to_string(JsonParser::kMaxDepth) +
                                           " levels at index " + At(r.p) + ".");
        }
        ~DepthGuard() { --r.m_Depth; }
        Reader& r;
    };

    // True from the last character on, not only behind it. In {"a":1}, which has 7 characters, p
    // is 6 after the number, so ParseObject leaves its loop and returns the map without reading
    // the last brace.
    bool AtEnd() const { return p >= m_Length - 1; }

    bool Keyword(std::u16string_view word) {
        if (m_Length - p < static_cast<std::ptrdiff_t>(word.size())) return false;
        if (m_Text.substr(static_cast<std::size_t>(p), word.size()) != word) return false;
        p += static_cast<std::ptrdiff_t>(word.size());
        return true;
    }

    // Gives a zero unit outside the text, so that ParseString can look ahead without testing the
    // position.
    char16_t CharAt(std::ptrdiff_t i) const { return i >= 0 && i < m_Length ? m_Text[i] : u'\0'; }

    std::pair<std::string, JsonValue> ParsePair() {
        std::optional<std::string> key = ParseString();
        const JsonToken token = NextToken();
        const std::ptrdiff_t q = p;
        if (!key || token != JsonToken::Colon)
            throw InvalidJsonException("Invalid JSON found while parsing a value pair at index " + At(q) + ".");
        p = q + 1;
        return {std::move(*key), ParseValue()};
    }

    JsonValue ParseValue() {
        switch (NextToken()) {
            case JsonToken::LeftBrace: return ParseObject();
            case JsonToken::LeftBracket: return ParseArray();
            case JsonToken::String: {
                std::optional<std::string> text = ParseString();
                // A value string cut off by the end of the text becomes null, whereas a cut-off
                // key is refused in ParsePair.
                return text ? JsonValue(std::move(*text)) : JsonValue();
            }
            case JsonToken::Number: return ParseNumber();
            case JsonToken::True: return true;
            case JsonToken::False: return false;
            case JsonToken::Null: return nullptr;
            default:
                throw InvalidJsonException("Invalid JSON found while parsing a value at index " + At(p) + ".");
        }
    }

    JsonList ParseArray() {
        DepthGuard guard(*this);
        JsonList list;
        ++p;
        while (!AtEnd()) {
            switch (NextToken()) {
                case JsonToken::Unknown:
                    throw InvalidJsonException("Invalid JSON found while parsing an array at index " + At(p) + ".");
                case JsonToken::LeftBrace: list.emplace_back(ParseObject()); break;
                case JsonToken::RightBrace:
                case JsonToken::Colon:
                // Separators are only stepped over: "[1,,2]" gives two elements, and a final comma
                // adds none.
                case JsonToken::Comma: ++p; break;
                case JsonToken::RightBracket: ++p; return list;
                // Added here and not through ParseValue, since NextToken has already moved past
                // the word and a second call would see what follows it.
                case JsonToken::True: list.emplace_back(true); break;
                case JsonToken::False: list.emplace_back(false); break;
                case JsonToken::Null: list.emplace_back(nullptr); break;
                case JsonToken::LeftBracket:
                case JsonToken::String:
                case JsonToken::Number: list.push_back(ParseValue()); break;
            }
        }
        return list;
    }

    // The string from its opening quote; none when the text ends before the closing quote.
    // Beyond "\/" and "\uXXXX" the standard escapes are decoded too, so an escaped quote or
    // line break in a name survives.
    std::optional<std::string> ParseString() {
        while (p < m_Length && IsWhite(m_Text[p])) ++p;
        ++p;
        std::u16string buffer;
        char16_t c = CharAt(p);
        while (!AtEnd()) {
            if (c == u'\\') {
                ++p;
                switch (const char16_t e = CharAt(p)) {
                    case u'/': case u'"': case u'\\': buffer += e; break;
                    case u'b': buffer += u'\b'; break;
                    case u'f': buffer += u'\f'; break;
                    case u'n': buffer += u'\n'; break;
                    case u'r': buffer += u'\r'; break;
                    case u't': buffer += u'\t'; break;
                    case u'u':
                        // p is on the 'u', the digits are at p + 1 to p + 4, and at least one more
                        // unit must follow them. Adding 4 leaves p on the last digit, which the
                        // common step below then passes.
                        if (p < m_Length - 5) {
                            buffer += Hex4(p + 1);
                            p += 4;
                        }
                        break;
                    default: break;
                }
            } else if (c == u'"') {
                ++p;
                return utf16::ToUtf8(buffer);
            } else {
                buffer += c;
            }
            ++p;
            c = CharAt(p);
        }
        return std::nullopt;
    }

    // Reads four units without a bounds test, which the caller must have made. "00e9" gives 14 *
    // 16 + 9 = 233.
    char16_t Hex4(std::ptrdiff_t from) const {
        unsigned value = 0;
        for (std::ptrdiff_t i = from; i < from + 4; ++i) {
            const char16_t c = m_Text[i];
            unsigned digit;
            if (c >= u'0' && c <= u'9') digit = c - u'0';
            else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
            else throw InvalidJsonException("Invalid hexadecimal digits after \\u at index " + At(from) + ".");
            value = value * 16 + digit;
        }
        return static_cast<char16_t>(value);
    }

    JsonValue ParseNumber() {
        while (p < m_Length && IsWhite(m_Text[p])) ++p;
        const std::ptrdiff_t start = p;
        while (p < m_Length && IsNumberChar(m_Text[p])) ++p;
        // The run takes in each number character wherever it stands, so "1-2" is refused as a
        // whole instead of being read as two numbers.
        const std::u16string_view run = m_Text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(p - start));
        const std::string text = utf16::ToUtf8(run);
        if (!IsNumberText(run)) throw InvalidJsonException("Value '" + text + "' was not a valid JSON number");
        return ToDoubleInvariant(text);
    }

    std::u16string_view m_Text;
    std::ptrdiff_t m_Length;
    int m_Depth = 0;
};

}  // namespace

JsonMap JsonParser::FromJson(std::string_view json, JsonToken& type) {
    // One UTF-16 unit needs at most three UTF-8 bytes, so a longer input cannot fit the limit and
    // is refused before the conversion. The second test counts the real units.
    if (json.size() > kMaxLength * 3)
        throw InvalidJsonException("JSON text longer than " + std::to_string(kMaxLength) + " characters");
    const std::u16string text = utf16::FromUtf8(json);
    if (text.size() > kMaxLength)
        throw InvalidJsonException("JSON text longer than " + std::to_string(kMaxLength) + " characters");
    Reader reader(text);
    const JsonToken first = reader.NextToken();
    if (first != JsonToken::LeftBrace && first != JsonToken::LeftBracket)
        throw InvalidJsonException("JSON must begin with an object or array");
    type = first;
    // ParseObject begins by stepping over one character. Moving back by one makes it land on the
    // opening bracket, so that the document's value is read as a nameless member.
    reader.p -= 1;
    return reader.ParseObject();
}

JsonMap JsonParser::FromJson(std::string_view json) {
    JsonToken type = JsonToken::Unknown;
    JsonMap wrapper = FromJson(json, type);
    // A list comes back still wrapped, "[1]" as "array0" holding the list, while {"a":1} comes
    // back as the inner map with its member a.
    if (type != JsonToken::LeftBrace) return wrapper;
    // Two objects in a row would be "object0" and "object1", which this refuses.
    if (wrapper.size() != 1 || !wrapper.Entries().front().second.IsMap())
        throw InvalidJsonException("JSON must hold exactly one top-level object, found " +
                                   std::to_string(wrapper.size()) + " entries");
    return *wrapper.Entries().front().second.AsMap();
}

}  // namespace qv
