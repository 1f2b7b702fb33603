#pragma once
// ComponentRegistry: every component type the templates and scene files may name. A type is
// registered with its name, its base type (so "is this a kind of UIPanel?" can be asked at run
// time), a factory and its settings fields (read from JSON, copied on instantiation).
//
//   registry.Register<Spinner, Component>("Spinner", {Field("m_Speed", &Spinner::m_Speed)});
//
// The base is named as a C++ class, so the compiler refuses a base the type does not really
// derive from; the base's registered name is taken from the registry (types registered before
// their base get it when the base arrives). The older form with the base's name as text,
// Register<T>("Name", "Base"), is kept for callers not yet moved over and is checked by nothing.
//
// Fields of base types are inherited: a type lists only its own. Registration happens at
// start-up, on the main thread, through each module's Register...Components function.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

namespace qv {

struct FieldInfo {
    std::string name;
    /// Reads the JSON value into the component; returns an error text, empty on success.
    std::function<std::string(Component&, const nlohmann::json&, FieldReadContext&)> read;
    std::function<nlohmann::json(const Component&, const FieldWriteContext&)> write;
    std::function<void(const Component& source, Component& copy, const CloneMap&)> copy;
};

/// A settings field bound to a member of component type C.
template <class C, class V>
FieldInfo Field(std::string name, V C::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](Component& c, const nlohmann::json& j, FieldReadContext& ctx) {
        return FieldCodec<V>::Read(j, static_cast<C&>(c).*member, ctx);
    };
    f.write = [member](const Component& c, const FieldWriteContext& ctx) {
        return FieldCodec<V>::Write(static_cast<const C&>(c).*member, ctx);
    };
    f.copy = [member](const Component& src, Component& dst, const CloneMap& map) {
        FieldCodec<V>::Copy(static_cast<const C&>(src).*member, static_cast<C&>(dst).*member, map);
    };
    return f;
}

struct ComponentType {
    std::string name;
    std::string baseName;
    /// The C++ base named at registration (typed form only); its registered name is baseName.
    std::type_index baseType = typeid(Component);
    std::type_index type = typeid(Component);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;  ///< this type's own fields
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    /// Registers T under `name`; registering a name again replaces the earlier entry.
    template <class T>
    ComponentType& Register(std::string name, std::string baseName = "Component",
                            std::vector<FieldInfo> fields = {}) {
        ComponentType t;
        t.name = std::move(name);
        t.baseName = std::move(baseName);
        t.type = typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t.create = [] { return std::make_unique<T>(); };
        t.fields = std::move(fields);
        return Add(std::move(t));
    }

    /// Registers T under `name` as a kind of Base, which must be a real base class of T (or T's
    /// own class for the root): the registered base name is Base's registered name, "Component"
    /// for Component itself.
    template <class T, class Base>
        requires std::is_base_of_v<Component, Base> && std::is_base_of_v<Base, T>
    ComponentType& Register(std::string name, std::vector<FieldInfo> fields = {}) {
        ComponentType& t = Register<T>(std::move(name), BaseNameOf(typeid(Base)), std::move(fields));
        t.baseType = typeid(Base);
        return t;
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    const ComponentType* TypeOf(const Component& c) const {
        if (!c.m_registeredType) c.m_registeredType = Find(typeid(c));
        return c.m_registeredType;
    }

    /// A new component of the named type, or null (unknown or abstract).
    std::unique_ptr<Component> Create(std::string_view name) const;
    /// True when `type` is `base` or derives from it through registered base names.
    bool IsSubclassOf(std::string_view type, std::string_view base) const;
    /// The registered name of the component's type, else its demangled C++ name.
    std::string NameOf(const Component& c) const;

    /// Looks a field up on the type and its bases; null when none has it.
    const FieldInfo* FindField(const ComponentType& type, std::string_view field) const;
    /// Every field of the type, base types' fields first (cached until the next Register).
    const std::vector<const FieldInfo*>& AllFields(const ComponentType& type) const;

private:
    ComponentType& Add(ComponentType type);
    /// The registered name of `base`: "Component" for Component, empty while not yet registered.
    std::string BaseNameOf(std::type_index base) const;

    std::unordered_map<std::string, std::unique_ptr<ComponentType>> m_byName;
    std::vector<std::unique_ptr<ComponentType>> m_replaced;  ///< kept: components cache pointers
    std::unordered_map<std::type_index, ComponentType*> m_byType;
    mutable std::unordered_map<const ComponentType*, std::vector<const FieldInfo*>> m_allFields;
};

/// Demangled C++ name of a type ("qv::PanelManager").
std::string DemangledName(const std::type_info& type);

}  // namespace qv
