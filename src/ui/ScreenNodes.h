#pragma once
// Looking up the nodes and widgets a screen's template must have. A missing one is logged with
// the screen's name and path and comes back null, so the screen still opens; callers check.

#include <string>

#include "platform/app/Log.h"
#include "platform/scene/Node.h"

namespace qv {

inline Node* FindScreenNode(Node* root, const std::string& screen, const std::string& path) {
    Node* node = root ? root->Find(path) : nullptr;
    if (!node) Log::Warning(screen + ".Awake: the template has no node \"" + path + "\"");
    return node;
}

template <class T>
T* FindScreenWidget(Node* root, const std::string& screen, const std::string& path) {
    Node* node = FindScreenNode(root, screen, path);
    if (!node) return nullptr;
    T* widget = node->GetComponent<T>();
    if (!widget) Log::Warning(screen + ".Awake: \"" + path + "\" lacks the widget it needs");
    return widget;
}

}  // namespace qv
