#pragma once
// MessageBodyText: how a message body reads in a message's text form. Strings and numbers write
// their own text; record types write what their registered formatter returns; any other type
// writes its demangled C++ name ("qv::PanelMsg"); an empty body writes "null".
//
//   MessageBodyText::Register<PanelMsg>([](const PanelMsg& m) { return m.PanelName; });
//
// Thread-safe: registration and formatting may happen on any thread.

#include <any>
#include <functional>
#include <string>
#include <typeindex>

namespace qv {

class MessageBodyText {
public:
    using Formatter = std::function<std::string(const std::any&)>;

    /// Registers (or replaces) the text form of bodies holding a T.
    template <class T>
    static void Register(std::function<std::string(const T&)> format) {
        RegisterErased(typeid(T), [format = std::move(format)](const std::any& body) {
            return format(std::any_cast<const T&>(body));
        });
    }

    /// The body's text, as described above.
    static std::string Of(const std::any& body);

    /// Forgets the formatter of one type (the built-in ones come back).
    template <class T>
    static void Unregister() {
        UnregisterErased(typeid(T));
    }

private:
    static void RegisterErased(std::type_index type, Formatter format);
    static void UnregisterErased(std::type_index type);
};

}  // namespace qv
