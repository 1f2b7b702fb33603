// libFuzzer target for the JSON reader. Any input must either parse or be refused with
// InvalidJsonException; a parsed tree written back as standard JSON must parse to the same tree.
// Anything else (another exception, a sanitizer report, a stack overflow, a huge allocation) is a
// bug.
//
// Seeds: tests/fuzz/json_seeds. Run by CTest briefly; for a longer session:
// build/tests/fuzz/fuzz_json build/tests/fuzz/json_corpus tests/fuzz/json_seeds
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "net/json/JsonParser.h"

namespace {

void Write(const qv::JsonValue& value, std::string& out, int depth, int& deepest);

void WriteString(const std::string& text, std::string& out) {
    out += '"';
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void Write(const qv::JsonValue& value, std::string& out, int depth, int& deepest) {
    deepest = depth > deepest ? depth : deepest;
    if (value.IsNull()) {
        out += "null";
    } else if (const bool* b = value.AsBool()) {
        out += *b ? "true" : "false";
    } else if (const double* d = value.AsNumber()) {
        char number[32];
        if (std::isinf(*d)) std::snprintf(number, sizeof number, "%s", *d > 0 ? "1e999" : "-1e999");
        else std::snprintf(number, sizeof number, "%.17g", *d);
        out += number;
    } else if (const std::string* s = value.AsString()) {
        WriteString(*s, out);
    } else if (const qv::JsonList* list = value.AsList()) {
        out += '[';
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (i) out += ',';
            Write((*list)[i], out, depth + 1, deepest);
        }
        out += ']';
    } else if (const qv::JsonMap* map = value.AsMap()) {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : map->Entries()) {
            if (!first) out += ',';
            first = false;
            WriteString(key, out);
            out += ':';
            Write(member, out, depth + 1, deepest);
        }
        out += '}';
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qv::JsonMap parsed;
    try {
        parsed = qv::JsonParser::FromJson(text);
    } catch (const qv::InvalidJsonException&) {
        return 0;  // a refused text: the expected answer to damage
    }
    std::string written;
    int deepest = 0;
    Write(qv::JsonValue(parsed), written, 1, deepest);
    if (deepest + 2 >= qv::JsonParser::kMaxDepth) return 0;  // rewriting may add a level
    try {
        if (!(qv::JsonParser::FromJson(written) == parsed)) __builtin_trap();
    } catch (const qv::InvalidJsonException&) {
        __builtin_trap();  // standard JSON written from a tree must read back
    }
    return 0;
}
