#pragma once
// CloneMap: original object -> its copy, filled while a tree is copied so that references
// between objects of the original can be pointed at the matching objects of the copy.

#include <unordered_map>

#include "platform/scene/Object.h"

namespace qv {

class CloneMap {
public:
    void Add(const Object* original, Object* copy) { m_map[original] = copy; }
    /// The copy of `original`, or `original` itself when it lies outside the copied tree.
    template <class T>
    T* Map(T* original) const {
        if (!original) return nullptr;
        auto it = m_map.find(original);
        return it == m_map.end() ? original : static_cast<T*>(it->second);
    }
    void Reserve(size_t n) { m_map.reserve(n); }

private:
    std::unordered_map<const Object*, Object*> m_map;
};

}  // namespace qv
