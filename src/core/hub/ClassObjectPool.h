#pragma once
// ClassObjectPool<T>: reuse of plain objects. The pool owns every object it has made; Get lends
// one (made when none is idle), Release takes it back for the next Get.
//
//   ClassObjectPool<Path> paths(nullptr, nullptr, [](Path& p) { p.Clear(); });
//   Path* p = paths.Get();
//   ...
//   paths.Release(p);
//
// Not thread-safe.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv {

template <class T>
class ClassObjectPool {
public:
    using Factory = std::function<std::unique_ptr<T>()>;
    using Action = std::function<void(T&)>;

    /// `create` makes a new object (default: T's parameterless constructor); `onGet` and
    /// `onRelease` run as an object is lent and taken back.
    explicit ClassObjectPool(Factory create = nullptr, Action onGet = nullptr, Action onRelease = nullptr)
        : m_create(std::move(create)), m_onGet(std::move(onGet)), m_onRelease(std::move(onRelease)) {}

    /// An idle object, or a new one; null only when a given factory makes nothing.
    T* Get() {
        T* object = nullptr;
        if (!m_idle.empty()) {
            object = m_idle.back();
            m_idle.pop_back();
        } else {
            std::unique_ptr<T> made = Make();
            if (!made) return nullptr;
            object = made.get();
            m_all.push_back(std::move(made));
        }
        m_active.insert(object);
        if (m_onGet) m_onGet(*object);
        return object;
    }

    /// Takes back an object lent by this pool. False (logged) for anything else, including an
    /// object already given back.
    bool Release(T* object) {
        if (!object || m_active.erase(object) == 0) {
            Log::Error("ClassObjectPool.Release: the " + DemangledName(typeid(T)) +
                       " was not lent by this pool (or was already released)");
            return false;
        }
        if (m_onRelease) m_onRelease(*object);
        m_idle.push_back(object);
        return true;
    }

    size_t CountAll() const { return m_all.size(); }
    size_t CountActive() const { return m_active.size(); }
    size_t CountInactive() const { return m_idle.size(); }

    /// Frees the idle objects; lent ones stay owned by the pool.
    void Clear() {
        std::unordered_set<T*> idle(m_idle.begin(), m_idle.end());
        std::erase_if(m_all, [&](const std::unique_ptr<T>& p) { return idle.count(p.get()) > 0; });
        m_idle.clear();
    }

private:
    std::unique_ptr<T> Make() {
        if (m_create) return m_create();
        if constexpr (std::is_default_constructible_v<T>) {
            return std::make_unique<T>();
        } else {
            return nullptr;
        }
    }

    Factory m_create;
    Action m_onGet;
    Action m_onRelease;
    std::vector<std::unique_ptr<T>> m_all;
    std::vector<T*> m_idle;
    std::unordered_set<T*> m_active;
};

}  // namespace qv
