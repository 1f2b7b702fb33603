#pragma once
// MonoSingleton<T>: a component class with one live instance in the running scene.
//
//   class UIMask : public MonoSingleton<UIMask> { void Init() override { ... } };
//   UIMask* mask = UIMask::Instance();
//
// Instance() returns the live instance; without one it looks for a T in the scene, and without
// that makes a node named after T carrying a new T. The creation step of a T stores it as the
// instance and then calls Init(), which derived classes override instead of Awake.
//
// Main thread only.

#include <string>

#include "core/hub/Base.h"
#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeName.h"

namespace qv {

template <class T>
class MonoSingleton : public Base {
public:
    /// The live instance; null (logged) only when no scene is running.
    static T* Instance() {
        if (T* live = s_instance.Get()) return live;
        Scene* scene = Scene::Current();
        if (!scene) {
            Log::Error("MonoSingleton.Instance: no scene is running for " + NodeName());
            return nullptr;
        }
        if (T* found = scene->FindObjectOfType<T>()) {
            s_instance = found;
            return found;
        }
        // Its creation step (inside AddComponent) stores it as the instance.
        T* made = scene->CreateNode(NodeName())->template AddComponent<T>();
        s_instance = made;
        return made;
    }

    /// True while an instance is alive (does not make one).
    static bool HasInstance() { return static_cast<bool>(s_instance); }

    void Awake() final {
        s_instance = static_cast<T*>(this);
        Init();
    }

protected:
    MonoSingleton() = default;
    /// Set-up of the instance, right after it has become the instance.
    virtual void Init() {}

private:
    /// The registered type name, else the C++ class name without its namespace.
    static std::string NodeName() {
        if (const ComponentType* type = ComponentRegistry::Instance().Find(typeid(T))) return type->name;
        return WithoutNamespace(DemangledName(typeid(T)));
    }

    static inline Ref<T> s_instance;
};

}  // namespace qv
