/*
 * Draws the share card off screen at its own pixel size and hands it out as a texture. Ensure
 * builds a hidden root once from copies of a popup's card nodes, and Awake looks up the parts on
 * it. Set fills in a card and draws it into renderTexture; Capture reads that target back, so Set
 * must have succeeded first. The root is active only while Set works.
 */
#include "share/ShareCaptureScreen.h"

#include <cmath>

#include "platform/app/Log.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/uirender/OffscreenCanvas.h"

namespace qv {

namespace {

constexpr const char* kScreen = "ShareCaptureScreen";
/// The card's own nodes in a share popup, copied for the off-screen card.
constexpr const char* kCardNodes[] = {"BG", "QRcode", "city", "title", "height_intro"};
/// Around the card's rounded corners: the sky's light colour, as the picture has no alpha.
constexpr Color kPaper = Color::FromBytes(0xD9, 0xF2, 0xFF);

}  // namespace

ShareCaptureScreen* ShareCaptureScreen::Current() { return s_current.Get(); }

// An existing screen is returned without looking at the popup, so the card keeps the nodes copied
// from the popup that first built it.
ShareCaptureScreen* ShareCaptureScreen::Ensure(const Node& popup) {
    if (ShareCaptureScreen* existing = s_current.Get()) return existing;
    Scene* scene = popup.GetScene() ? popup.GetScene() : Scene::Current();
    if (!scene) {
        Log::Error("ShareCaptureScreen.Ensure: there is no scene for the card");
        return nullptr;
    }
    Node* root = scene->AddRoot(std::make_unique<Node>(kScreen));
    RectTransform::Ensure(*root);
    root->AddComponent<Canvas>()->m_HitTested = false;
    // One canvas unit to a pixel: the card is laid out (texts wrapped) at the size it is drawn.
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->m_UiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->m_ScaleFactor = 1;
    for (const char* name : kCardNodes) {
        // A missing node is logged and skipped, and the card is still built. Without "BG", though,
        // Set has no size to draw at and leaves no picture.
        const Node* original = popup.Find(name);
        if (original) scene->Instantiate(*original, root);
        else Log::Warning(std::string("ShareCaptureScreen.Ensure: the popup has no card node \"") + name + "\"");
    }
    // Added after the card nodes are copied, because Awake searches for them under this root.
    auto* screen = root->AddComponent<ShareCaptureScreen>();
    root->SetActive(false);  // shown only while it is drawn
    return screen;
}

void ShareCaptureScreen::Awake() {
    s_current = this;
    Node* root = GetNode();
    m_view.Find(root, kScreen);
    m_Canvas = root->GetComponent<Canvas>();
    BG = RectTransform::Of(root->Find("BG"));
    // Stays null when the view has no height text; Set then leaves out placing the box.
    heightRT = m_view.height ? RectTransform::Of(m_view.height->GetNode()) : nullptr;
    m_view.SetShowLogo(false);
}

void ShareCaptureScreen::SetShowLogo(bool shown) { m_view.SetShowLogo(shown); }

void ShareCaptureScreen::Set(const ShareCard& card, bool wideHeight) {
    Node* root = GetNode();
    root->SetActive(true);
    m_view.Show(card);
    if (RectTransform* box = heightRT.Get()) {
        box->SetAnchoredPosition(wideHeight ? kWideHeightPosition : kHeightPosition);
        box->SetSizeDelta(wideHeight ? kWideHeightSize : kHeightSize);
    }
    // The former picture is dropped first, so when drawing fails Capture returns null and not the
    // card before.
    renderTexture.reset();
    if (BG && m_Canvas) {
        const Vec2 size = BG->Size();
        // The target takes the size of "BG", rounded to the nearest pixel: 749.6 becomes 750,
        // where a plain cast would give 749.
        renderTexture = RenderTexture::Create(static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)));
        if (!DrawCanvasInto(*m_Canvas, BG->ScreenRect(), *renderTexture, kPaper)) renderTexture.reset();
    } else {
        Log::Error("ShareCaptureScreen.Set: the card has no \"BG\" or canvas; nothing is drawn");
    }
    // Hidden again whether or not the drawing worked.
    root->SetActive(false);
}

// Reads the stored target, not the scene, so it works while the root is hidden. The target is
// kept, and a second call gives the same card in a new texture.
std::shared_ptr<Texture> ShareCaptureScreen::Capture() const {
    Renderer* renderer = Renderer::Current();
    if (!renderTexture || !renderer) {
        Log::Warning("ShareCaptureScreen.Capture: the card has not been drawn");
        return nullptr;
    }
    Image pixels = renderer->ReadPixels({0, 0, renderTexture->Width(), renderTexture->Height()}, renderTexture.get());
    return Texture::FromImage(std::move(pixels), "share_card");
}

}  // namespace qv
