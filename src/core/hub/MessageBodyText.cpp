/*
 * Turns a message body into text according to its exact stored type. Of tries the registered
 * formatters first, then the built-in table, and at last gives the type's name, so a registration
 * can override a built-in. The registered map is shared between threads under its mutex; the
 * built-in table is const once made and is read without a lock.
 */
#include "core/hub/MessageBodyText.h"

#include <charconv>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "platform/scene/ComponentRegistry.h"

namespace qv {

namespace {

using FormatterMap = std::unordered_map<std::type_index, MessageBodyText::Formatter>;

// The by-value any_cast throws on a type mismatch; the lookup by body.type() makes sure that T
// fits.
template <class T>
std::string Number(const std::any& body) {
    return std::to_string(std::any_cast<T>(body));
}

// Floats in their shortest general form (at most 7 significant digits, no trailing zeros);
// doubles in the shortest form that reads back to the same value.
std::string FloatText(const std::any& body) {
    char buf[32];
    // With 7 digits 0.1f gives "0.1" and 16777216.0f gives "1.677722e+07".
    auto r = std::to_chars(buf, buf + sizeof buf, std::any_cast<float>(body),
                           std::chars_format::general, 7);
    // to_chars writes no terminating zero, so r.ptr marks the end of the text.
    return std::string(buf, r.ptr);
}

std::string DoubleText(const std::any& body) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, std::any_cast<double>(body));
    return std::string(buf, r.ptr);
}

// Constructing a std::string from a null pointer is undefined, hence the test.
std::string CStringText(const char* text) { return text ? std::string(text) : std::string("null"); }

const FormatterMap& BuiltIns() {
    // Matching is exact, with no conversions: a short or a char has no entry here and shows as its
    // type name unless a formatter is registered. A string literal put in a std::any decays to
    // const char*.
    static const FormatterMap map = {
        {typeid(std::string), [](const std::any& b) { return std::any_cast<const std::string&>(b); }},
        {typeid(std::string_view),
         [](const std::any& b) { return std::string(std::any_cast<std::string_view>(b)); }},
        {typeid(const char*), [](const std::any& b) { return CStringText(std::any_cast<const char*>(b)); }},
        {typeid(char*), [](const std::any& b) { return CStringText(std::any_cast<char*>(b)); }},
        {typeid(int), Number<int>},
        {typeid(long), Number<long>},
        {typeid(long long), Number<long long>},
        {typeid(unsigned), Number<unsigned>},
        {typeid(unsigned long), Number<unsigned long>},
        {typeid(unsigned long long), Number<unsigned long long>},
        {typeid(float), FloatText},
        {typeid(double), DoubleText},
        {typeid(bool), [](const std::any& b) { return std::string(std::any_cast<bool>(b) ? "true" : "false"); }},
        {typeid(std::nullptr_t), [](const std::any&) { return std::string("null"); }},
    };
    return map;
}

struct Registered {
    std::mutex lock;
    FormatterMap formatters;
};

Registered& User() {
    static Registered registered;
    return registered;
}

}  // namespace

void MessageBodyText::RegisterErased(std::type_index type, Formatter format) {
    auto& user = User();
    std::lock_guard guard(user.lock);
    // Replaces an earlier formatter for the type. An empty function stored here counts as none,
    // because Of tests it before use.
    user.formatters[type] = std::move(format);
}

void MessageBodyText::UnregisterErased(std::type_index type) {
    auto& user = User();
    std::lock_guard guard(user.lock);
    user.formatters.erase(type);
}

std::string MessageBodyText::Of(const std::any& body) {
    if (!body.has_value()) return "null";
    const std::type_index type(body.type());
    Formatter format;
    {
        auto& user = User();
        std::lock_guard guard(user.lock);
        // Copied, so the formatter stays valid if another thread unregisters it once the lock is
        // released.
        if (auto it = user.formatters.find(type); it != user.formatters.end()) format = it->second;
    }
    if (!format) {
        const auto& builtIns = BuiltIns();
        if (auto it = builtIns.find(type); it != builtIns.end()) return it->second(body);
        return DemangledName(body.type());
    }
    return format(body);  // outside the lock: a formatter may format nested bodies
}

}  // namespace qv
