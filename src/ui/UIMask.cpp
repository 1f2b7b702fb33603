/*
 * Places one mask node under the Popup layer and keeps it directly behind the pop-up being shown.
 * Init prepares the node, its image and the camera reference; SetMaskWindow then colours, orders
 * and raises, and CancelMaskWindow undoes it. Raises add up, while cancelling returns to the
 * recorded depth in one go: from depth 5, two displays give 205 and one cancel gives 5.
 */
#include "ui/UIMask.h"

#include "platform/app/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

namespace qv {

void UIMask::Init() {
    Node* node = GetNode();
    node->SetName("UIMask");
    node->SetLayer(kUiLayer);
    Scene* scene = GetScene();
    Node* canvas = scene ? scene->FindWithTag("Canvas") : nullptr;
    Node* popup = canvas ? canvas->Find("Popup") : nullptr;
    if (popup) {
        if (node->Parent() != popup) node->SetParent(popup, false);
    } else {
        Log::Warning("UIMask.Awake: no Popup layer under a node tagged Canvas; the mask stays where it is.");
    }
    if (!FindCamera()) Log::Warning("UIMask.Awake: UI_Camera is Null!,Please Check!");

    UiImage* own = node->GetComponent<UiImage>();
    if (!own) own = node->AddComponent<UiImage>();
    own->SetRaycastTarget(true);  // the mask catches touches meant for what lies under it
    image = own;

    // The transform is reset after the node has its final parent, since these values are relative
    // to that parent.
    node->SetLocalScale({1, 1, 1});
    node->SetLocalPosition({0, 0, 0});
    RectTransform::Ensure(*node).FillParent();
}

bool UIMask::FindCamera() {
    // Returning early protects the recorded depth: reading it again after a raise would store the
    // raised value as the original.
    if (uiCamera) return true;
    Scene* scene = GetScene();
    Node* cameraNode = scene ? scene->FindWithTag("UICamera") : nullptr;
    Camera* camera = cameraNode ? cameraNode->GetComponent<Camera>() : nullptr;
    if (!camera) return false;
    uiCamera = camera;
    originalUICameralDepth = camera->Depth();
    return true;
}

void UIMask::SetMaskWindow(Node* goDisplayUIForms, UILucency lucenyType) {
    Node* node = GetNode();
    UiImage* own = image.Get();
    switch (lucenyType) {
        case UILucency::Lucency:
            if (own) own->SetColor(lucency);
            node->SetActive(true);
            break;
        case UILucency::Translucence:
            if (own) own->SetColor(translucence);
            node->SetActive(true);
            break;
        case UILucency::ImPenetrable:
            if (own) own->SetColor(imPenetrable);
            node->SetActive(true);
            break;
        case UILucency::Pentrate:
            // Only the mask goes away here; the reordering and the camera raise below still
            // happen.
            node->SetActive(false);
            break;
    }
    // The order matters: swapped, the mask would come after the pop-up and catch the touches meant
    // for it.
    node->SetAsLastSibling();
    if (goDisplayUIForms) goDisplayUIForms->SetAsLastSibling();
    // A camera that appeared after the mask was made is taken up now, before its first raise.
    if (FindCamera()) uiCamera->SetDepth(uiCamera->Depth() + kDepthRaise);
}

void UIMask::CancelMaskWindow() {
    Node* node = GetNode();
    if (node->ActiveSelf()) node->SetActive(false);
    if (Camera* camera = uiCamera.Get()) camera->SetDepth(originalUICameralDepth);
}

}  // namespace qv
