#pragma once
// Object: the base of nodes and components. Every object owns a slot in a process-wide handle
// table; a Ref<T> remembers {slot, generation} and answers null once its object is gone, so no
// raw pointer needs to outlive what it points to.
//
// Main thread only: objects are created, destroyed and looked up on the frame thread.

#include <cstdint>
#include <cstddef>
#include <string>
#include <type_traits>

namespace qv {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique for the life of the process; never reused.
    uint64_t InstanceId() const { return m_instanceId; }

    /// True between Destroy() and the end of the frame that frees the object.
    bool IsBeingDestroyed() const { return m_destroyRequested; }

    uint32_t HandleSlot() const { return m_slot; }
    uint32_t HandleGeneration() const { return m_generation; }

    /// True while the object in this slot still has this generation.
    static bool IsAlive(uint32_t slot, uint32_t generation) {
        return slot < s_slotCount && s_generations[slot] == generation;
    }

protected:
    friend class Scene;
    bool m_destroyRequested = false;

private:
    friend struct HandleTable;
    /// Live generation per slot (0 while the slot is free), read by every Ref check.
    static inline uint32_t* s_generations = nullptr;
    static inline size_t s_slotCount = 0;

    uint64_t m_instanceId;
    uint32_t m_slot;
    uint32_t m_generation;
};

/// A weak handle to a node or component. Reads as null once the target has been freed (at the
/// end of the frame in which it was destroyed). Cheap to copy.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit, like a pointer
    Ref(T* target) { Reset(target); }  // NOLINT: implicit, like a pointer
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {  // NOLINT
        Reset(other.Get());
    }

    void Reset(T* target = nullptr) {
        m_target = target;
        if (target) {
            const Object* o = target;
            m_slot = o->HandleSlot();
            m_generation = o->HandleGeneration();
        }
    }

    /// The target, or null when unset or already freed.
    T* Get() const {
        return (m_target && Object::IsAlive(m_slot, m_generation)) ? m_target : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// True when the handle was set and its target has been freed since.
    bool IsDestroyed() const { return m_target && !Object::IsAlive(m_slot, m_generation); }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* m_target = nullptr;
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

}  // namespace qv
