/*
 * Ties the visibility of one target node to a press on this component: pointer down activates it,
 * pointer up deactivates it, and without a target both do nothing.
 */
#include "screens/UIPointer.h"

#include "platform/scene/Node.h"

namespace qv {

void UIPointer::OnPointerDown(PointerEventData&) {
    if (Node* node = target.Get()) node->SetActive(true);
}

void UIPointer::OnPointerUp(PointerEventData&) {
    if (Node* node = target.Get()) node->SetActive(false);
}

}  // namespace qv
