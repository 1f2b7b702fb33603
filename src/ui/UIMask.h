#pragma once
// UIMask: the one full-screen mask behind the pop-up shown last, on the "Popup" layer of the
// node tagged "Canvas". Its image dims (or hides nothing behind) and catches every touch, so
// widgets under a pop-up cannot be reached; Pentrate takes the mask away so touches go through.
//
// Each pop-up display raises the drawing depth of the interface camera (tagged "UICamera") by
// 100, so a pop-up is drawn over cameras below it; hiding a pop-up puts back the depth recorded
// when the mask was made.
//
//   UIMask::Instance()->SetMaskWindow(panelNode, UILucency::Translucence);
//
// The scene normally provides the mask node (with its image) under "Popup"; without one a node
// named "UIMask" is made there. Main thread only.

#include "core/hub/MonoSingleton.h"
#include "platform/render/Camera.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/UiImage.h"
#include "ui/UIType.h"

namespace qv {

class Node;

class UIMask : public MonoSingleton<UIMask> {
public:
    /// Interface layer of the mask node.
    static constexpr int kUiLayer = 5;
    /// Depth added to the interface camera for each pop-up displayed.
    static constexpr float kDepthRaise = 100;

    // Settings of the mask node: the image colour for each kind of mask.
    Color lucency{0, 0, 0, 0};
    Color translucence{0, 0, 0, 0.5f};
    Color imPenetrable{0, 0, 0, 1};

    /// Shows the mask for the pop-up `goDisplayUIForms` (Pentrate hides it), puts the mask and
    /// then the pop-up last among their siblings, and raises the camera depth.
    void SetMaskWindow(Node* goDisplayUIForms, UILucency lucenyType);
    /// Hides the mask and puts the camera depth back.
    void CancelMaskWindow();

    Camera* UICamera() const { return uiCamera.Get(); }
    UiImage* MaskImage() const { return image.Get(); }
    float OriginalDepth() const { return originalUICameralDepth; }

protected:
    void Init() override;

private:
    /// Finds the interface camera and records its depth; false when there is none.
    bool FindCamera();

    Ref<Camera> uiCamera;
    Ref<UiImage> image;
    float originalUICameralDepth = 0;
};

}  // namespace qv
