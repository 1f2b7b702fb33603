/*
 * Keeps the registered component types and answers questions about them by name or by C++ type.
 * Add stores an entry under both keys; lookups that concern inheritance then climb from entry to
 * entry through baseName. The flattened field lists built by AllFields are cached, and Add drops
 * them all.
 */
#include "platform/scene/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace qv {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && raw) ? raw : type.name();
    // The demangler's buffer comes from malloc and has been copied into name by now; freeing null
    // after a failure is harmless.
    std::free(raw);
    return name;
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(ComponentType type) {
    auto owned = std::make_unique<ComponentType>(std::move(type));
    ComponentType* raw = owned.get();
    // A cached list may run through an entry about to be replaced, or stop short at a base that
    // only arrives now.
    m_allFields.clear();
    // The pointer stays valid when owned moves into its slot. If one C++ type is registered under
    // two names, the later entry answers lookups by type.
    m_byType[raw->type] = raw;
    auto& slot = m_byName[raw->name];
    if (slot) m_replaced.push_back(std::move(slot));
    slot = std::move(owned);
    // Types registered (typed) before this, their base, learn its registered name now.
    for (auto& [name, entry] : m_byName)
        if (entry->baseName.empty() && entry->baseType == raw->type) entry->baseName = raw->name;
    return *raw;
}

std::string ComponentRegistry::BaseNameOf(std::type_index base) const {
    // Component needs no entry of its own. For other bases an empty result marks the name as still
    // unknown, which Add fills in later.
    if (base == std::type_index(typeid(Component))) return "Component";
    const ComponentType* t = Find(base);
    return t ? t->name : std::string();
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    const ComponentType* t = Find(name);
    return (t && t->create) ? t->create() : nullptr;
}

bool ComponentRegistry::IsSubclassOf(std::string_view type, std::string_view base) const {
    std::string current(type);
    // The name is compared before it is looked up, so a type whose baseName is "Component" matches
    // that base even if no such entry exists. The cap of 64 ends a walk through base names that
    // form a circle.
    for (int depth = 0; depth < 64 && !current.empty(); ++depth) {
        if (current == base) return true;
        const ComponentType* t = Find(current);
        if (!t) return false;
        current = t->baseName;
    }
    return false;
}

std::string ComponentRegistry::NameOf(const Component& c) const {
    const ComponentType* t = TypeOf(c);
    return t ? t->name : DemangledName(typeid(c));
}

const FieldInfo* ComponentRegistry::FindField(const ComponentType& type, std::string_view field) const {
    for (const ComponentType* t = &type; t; t = Find(t->baseName)) {
        for (auto& f : t->fields)
            if (f.name == field) return &f;
        if (t->baseName.empty() || t->baseName == t->name) break;
    }
    return nullptr;
}

const std::vector<const FieldInfo*>& ComponentRegistry::AllFields(const ComponentType& type) const {
    auto it = m_allFields.find(&type);
    if (it != m_allFields.end()) return it->second;
    std::vector<const ComponentType*> chain;
    for (const ComponentType* t = &type; t && chain.size() < 64; t = Find(t->baseName)) {
        chain.push_back(t);
        if (t->baseName.empty() || t->baseName == t->name) break;
    }
    std::vector<const FieldInfo*> fields;
    // The chain runs from the type up to its root, so it is read backwards: for {derived, base}
    // the fields of base come first.
    for (auto c = chain.rbegin(); c != chain.rend(); ++c)
        for (auto& f : (*c)->fields) fields.push_back(&f);
    return m_allFields[&type] = std::move(fields);
}

}  // namespace qv
