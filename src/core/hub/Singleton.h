#pragma once
// Singleton<T>: the one process-wide instance of a plain class, made on first use.
//
//   Facade& hub = Singleton<Facade>::Current();
//
// Used either as a holder (as above) or as a base (class ConfigManager : public
// Singleton<ConfigManager>). T needs a parameterless constructor; a private one works when T
// names Singleton<T> a friend. The instance lives until the process ends and is never torn down,
// so no destructor runs against objects already gone at exit.
//
// Thread-safe: the first creation happens under a class-wide lock; later accesses take no lock.

#include <atomic>
#include <mutex>

namespace qv {

template <class T>
class Singleton {
public:
    static T& Current() {
        T* instance = s_instance.load(std::memory_order_acquire);
        if (!instance) {
            std::lock_guard guard(s_lock);
            instance = s_instance.load(std::memory_order_relaxed);
            if (!instance) {  // checked again: another thread may have made it meanwhile
                instance = new T();
                s_instance.store(instance, std::memory_order_release);
            }
        }
        return *instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline std::atomic<T*> s_instance{nullptr};
    static inline std::mutex s_lock;
};

}  // namespace qv
