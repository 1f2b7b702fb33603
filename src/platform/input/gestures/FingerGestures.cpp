#include "platform/input/gestures/FingerGestures.h"

#include <vector>

#include "platform/scene/Component.h"

namespace qv {
namespace {

/// Calls `call` on each live, enabled component of `node` implementing Handler. The list is
/// taken first so that handlers may add or remove components safely.
template <class Handler, class Call>
int DeliverTo(Node* node, Call&& call) {
    if (!node || node->IsBeingDestroyed() || !node->ActiveInHierarchy()) return 0;
    std::vector<Ref<Component>> targets;
    for (const auto& c : node->Components())
        if (dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
    int delivered = 0;
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (!c || c->IsBeingDestroyed() || !c->IsActiveAndEnabled() || c->GetNode() != node) continue;
        call(*dynamic_cast<Handler*>(c));
        ++delivered;
    }
    return delivered;
}

}  // namespace

int FingerGestures::Deliver(const DragGesture& gesture) {
    return DeliverTo<IDragGestureHandler>(gesture.Selection(),
                                          [&](IDragGestureHandler& h) { h.OnDrag(gesture); });
}

int FingerGestures::Deliver(const FingerUpEvent& event) {
    return DeliverTo<IFingerUpHandler>(event.Selection(),
                                       [&](IFingerUpHandler& h) { h.OnFingerUp(event); });
}

}  // namespace qv
