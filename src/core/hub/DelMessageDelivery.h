#pragma once
// DelMessageDelivery: the hub's listener callback, a list of callbacks that each take the
// message. Invoking it calls every callback in the order added. Like a value, it is cheap to
// copy; adding or removing makes a new list, so a delivery already under way keeps the list it
// started with.
//
// Identity: two callbacks are the same callback when they have the same receiving object and
// the same operation. Removal uses that identity, so a listener is removed with a freshly made
// callback equal to the one it added:
//
//   hub.RegisterListener(name, DelMessageDelivery::Bind(this, &PanelManager::OnOpen));
//   hub.RemoveListener(name, DelMessageDelivery::Bind(this, &PanelManager::OnOpen));
//
// Lambdas have no comparable operation, so they are made with an explicit key:
//
//   DelMessageDelivery::Make(this, "refresh", [this](IMessage& m) { ... });
//
// A callback bound to a scene object (node or component) is skipped once that object is freed.

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/hub/IMessage.h"
#include "platform/scene/Object.h"

namespace qv {

class DelMessageDelivery {
public:
    using Function = std::function<void(IMessage&)>;

    /// Who receives a callback and which of its operations runs.
    struct Identity {
        const void* receiver = nullptr;
        std::string operation;
        bool operator==(const Identity&) const = default;
    };

    /// No callbacks; invoking it does nothing.
    DelMessageDelivery() = default;

    /// A member operation of `receiver`.
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    static DelMessageDelivery Bind(T* receiver, void (C::*method)(IMessage&)) {
        C* target = receiver;
        return Single({target, OperationKey(method)}, MemberCall(target, method));
    }
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    static DelMessageDelivery Bind(const T* receiver, void (C::*method)(IMessage&) const) {
        const C* target = receiver;
        return Single({target, OperationKey(method)}, MemberCall(target, method));
    }
    /// A free function (no receiving object).
    static DelMessageDelivery FromFunction(void (*function)(IMessage&));
    /// Any callable, identified by `receiver` and `key`.
    static DelMessageDelivery Make(const void* receiver, std::string key, Function function);

    bool Empty() const { return Count() == 0; }
    size_t Count() const { return m_callbacks ? m_callbacks->size() : 0; }
    /// The identities of the callbacks, in invocation order.
    std::vector<Identity> Identities() const;

    /// Appends every callback of `other`.
    void Add(const DelMessageDelivery& other);
    /// Removes the last occurrence of `other`'s callbacks (as one run, in order). False when
    /// they do not occur.
    bool Remove(const DelMessageDelivery& other);

    /// Calls every callback in the order added. Callbacks added or removed meanwhile do not
    /// change this call.
    void operator()(IMessage& message) const;

    /// Same callbacks in the same order.
    bool operator==(const DelMessageDelivery& other) const;

private:
    struct Callback {
        Identity id;
        Function function;
    };
    using List = std::vector<Callback>;

    static DelMessageDelivery Single(Identity id, Function function);

    template <class M>
    static std::string OperationKey(M method) {
        static_assert(std::is_trivially_copyable_v<M>);
        std::string key = typeid(M).name();
        key.push_back('#');
        char bytes[sizeof(M)];
        std::memcpy(bytes, &method, sizeof(M));
        key.append(bytes, sizeof(M));
        return key;
    }

    template <class C, class M>
    static Function MemberCall(C* target, M method) {
        using Plain = std::remove_const_t<C>;
        if constexpr (std::is_base_of_v<Object, Plain>) {
            // Scene objects may be freed while still registered: call only a live one.
            Ref<Plain> ref(const_cast<Plain*>(target));
            return [ref, method](IMessage& m) {
                if (Plain* live = ref.Get()) (live->*method)(m);
            };
        } else {
            return [target, method](IMessage& m) { (target->*method)(m); };
        }
    }

    std::shared_ptr<const List> m_callbacks;
};

}  // namespace qv
