/*
 * Connects the interface to the renderer and the SpriteLibrary through installed callbacks.
 * AttachUiRendering installs the sprite and text functions, then gives the scene a service whose
 * overlay draws the canvases through a fresh UiRenderContext each time. The service ties the
 * overlay to the scene's life.
 */
#include "platform/uirender/UiRendering.h"

#include <memory>

#include "platform/render/RenderSetup.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/scene/FrameService.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiSprites.h"
#include "platform/ui/UiTextMeasure.h"
#include "platform/uirender/TextRenderer.h"
#include "platform/uirender/UiRenderContext.h"

namespace qv {

namespace {

/// Holds the overlay for the scene's life; removes it if the renderer is still there.
class UiOverlayService : public FrameService {
public:
    UiOverlayService(Scene& scene, Renderer& renderer) : m_renderer(&renderer) {
        // The callback keeps a reference to the scene, so the overlay must not outlast it; the
        // destructor removes it. The context ends with each call, which pops any clip a canvas
        // left open.
        m_overlay = renderer.AddOverlay(kUiOverlayOrder, [&scene](Renderer& r) {
            UiRenderContext context(r);
            DrawCanvases(scene, context);
        });
    }
    ~UiOverlayService() override {
        // Only the addresses are compared, so a renderer that is already gone is never touched.
        if (Renderer::Current() == m_renderer) m_renderer->RemoveOverlay(m_overlay);
    }
    bool On(const Renderer* r) const { return r == m_renderer; }

private:
    Renderer* m_renderer;
    int m_overlay = 0;
};

}  // namespace

void InstallSpriteLibraryLookup() {
    SetUiSpriteLookup([](const std::string& name) -> std::optional<UiSpriteInfo> {
        const std::shared_ptr<Sprite> sprite = SpriteLibrary::Load(name);
        if (!sprite) return std::nullopt;
        return UiSpriteInfo{sprite.get(), {sprite->Rect().width, sprite->Rect().height}};
    });
    SetUiSpriteWarmer([](const void* handle) {
        // A sprite without a texture has nothing to prepare.
        if (const auto& texture = static_cast<const Sprite*>(handle)->GetTexture()) texture->PrepareForDrawing();
    });
}

void InstallTextMeasurer() {
    SetUiTextMeasurer([](const UiTextDraw& text, float maxWidth) {
        return TextRenderer::Instance().Measure(text.text, text.font, text.pixelSize, maxWidth, text.lineSpacing);
    });
}

bool AttachUiRendering(Scene& scene) {
    // Both come before the renderer check, so names resolve and texts can be measured even when
    // this returns false.
    InstallSpriteLibraryLookup();
    InstallTextMeasurer();
    Renderer* renderer = Renderer::Current();
    if (!renderer) return false;
    // A service made for another renderer does not count, as its overlay is not on this one.
    if (auto* existing = scene.GetService<UiOverlayService>(); existing && existing->On(renderer)) return true;
    scene.AddService(std::make_unique<UiOverlayService>(scene, *renderer), ServiceSlot::Interface);
    return true;
}

RenderService* AttachPlatformRendering(Scene& scene, Application& app, GameWindow* window,
                                       const RenderSetupOptions& options) {
    RenderService* service = AttachRendering(scene, app, window, options);
    if (service) AttachUiRendering(scene);
    return service;
}

}  // namespace qv
