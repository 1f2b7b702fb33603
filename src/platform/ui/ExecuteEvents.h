#pragma once
// Sending one event to the handlers of a node, or of the nearest ancestor that has one.
//
//   ExecuteEvent<IPointerClickHandler>(node, data, &IPointerClickHandler::OnPointerClick);
//   Node* taker = GetEventHandler<IDragHandler>(node);
//
// Handlers may destroy, deactivate or re-parent nodes while they run: the targets are gathered
// first and skipped once gone or disabled. A handler that throws is logged and the rest run.

#include <vector>

#include "platform/scene/Node.h"

namespace qv {

namespace detail {
void LogHandlerException(const Component& c, const char* what);
}

template <class Handler>
bool HasEventHandler(const Node* node) {
    if (!node || !node->ActiveInHierarchy()) return false;
    for (auto& c : node->Components())
        if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
}

/// The node itself or its nearest ancestor that has a handler; null when none.
template <class Handler>
Node* GetEventHandler(Node* node) {
    for (Node* n = node; n; n = n->Parent())
        if (HasEventHandler<Handler>(n)) return n;
    return nullptr;
}

/// Calls `fn` on every active handler component of `node`; false when there was none.
template <class Handler, class Data>
bool ExecuteEvent(Node* node, Data& data, void (Handler::*fn)(Data&)) {
    if (!node || !node->ActiveInHierarchy()) return false;
    std::vector<Ref<Component>> targets;
    for (auto& c : node->Components())
        if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& target : targets) {
        Component* c = target.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        try {
            (dynamic_cast<Handler*>(c)->*fn)(data);
        } catch (const std::exception& e) {
            detail::LogHandlerException(*c, e.what());
        } catch (...) {
            detail::LogHandlerException(*c, "unknown exception");
        }
    }
    return !targets.empty();
}

/// Sends to the nearest handler at or above `node`; returns the node that took it, or null.
template <class Handler, class Data>
Node* ExecuteHierarchy(Node* node, Data& data, void (Handler::*fn)(Data&)) {
    Node* taker = GetEventHandler<Handler>(node);
    if (taker) ExecuteEvent(taker, data, fn);
    return taker;
}

}  // namespace qv
