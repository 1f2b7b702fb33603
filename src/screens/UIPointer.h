#pragma once
// UIPointer: shows `target` while its own node is held down, hides it when the press ends.
// The home screen's star and building counters show their tips this way.

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/EventHandlers.h"

namespace qv {

class Node;

class UIPointer : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    /// The node to show while held; may be none.
    Ref<Node> target;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
};

}  // namespace qv
