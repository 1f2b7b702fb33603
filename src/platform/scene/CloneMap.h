#pragma once
// CloneMap: original object -> its copy, filled while a tree is copied so that references
// between objects of the original can be pointed at the matching objects of the copy.
// A sorted flat list: trees are small and a copy makes one lookup per reference setting.

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/scene/Object.h"

namespace qv {

class CloneMap {
public:
    void Reserve(size_t n) { m_pairs.reserve(n); }
    void Add(const Object* original, Object* copy) {
        m_pairs.emplace_back(original, copy);
    }
    /// Call once every pair has been added, before Map.
    void Seal() {
        std::sort(m_pairs.begin(), m_pairs.end(), [](auto& a, auto& b) { return a.first < b.first; });
    }
    /// The copy of `original`, or `original` itself when it lies outside the copied tree.
    template <class T>
    T* Map(T* original) const {
        if (!original) return nullptr;
        const Object* key = original;
        auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), key,
                                   [](auto& pair, const Object* k) { return pair.first < k; });
        if (it == m_pairs.end() || it->first != key) return original;
        return static_cast<T*>(it->second);
    }

private:
    std::vector<std::pair<const Object*, Object*>> m_pairs;
};

}  // namespace qv
