/*
 * Chooses a backend, wraps it in a renderer and attaches that renderer to the scene as a service.
 * The refusals come before any backend is opened. Backend, renderer and service are then built in
 * that order, each moved into the next, and the screenshot recorder is added last if its options
 * call for one.
 */
#include "platform/render/RenderSetup.h"

#include <cstdlib>
#include <string_view>

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/render/RenderService.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenshotRecorder.h"
#include "platform/render/SdlBackend.h"
#include "platform/scene/Scene.h"
#include "platform/window/GameWindow.h"

namespace qv {

namespace {

bool SoftwareAskedByEnvironment() {
    const char* value = std::getenv("QUORVEL_RENDERER");
    // An unset variable gives null, which must not reach string_view. The match is exact, so
    // "Software" does not count.
    return value && std::string_view(value) == "software";
}

}  // namespace

RenderService* AttachRendering(Scene& scene, Application& app, GameWindow* window,
                               RenderSetupOptions options) {
    // This lookup has to precede the check for a current renderer: a scene that is already set up
    // holds that renderer itself, and a second call would otherwise be refused.
    if (auto* existing = scene.GetService<RenderService>()) return existing;
    if (Renderer::Current()) {
        Log::Error("AttachRendering: another scene holds the renderer; this one is not drawn");
        return nullptr;
    }
    std::unique_ptr<detail::RendererBackend> backend;
    if (window) {
        backend = detail::WrapWindowRenderer(window->Renderer());
    } else {
        const bool software = options.forceSoftware || SoftwareAskedByEnvironment();
        backend = detail::OpenHeadlessRenderer(app.ScreenWidth(), app.ScreenHeight(), software);
    }
    if (!backend) return nullptr;
    auto renderer = std::make_unique<Renderer>(std::move(backend));
    Log::Info("Renderer: " + renderer->BackendName() + (renderer->IsHeadless() ? ", headless " : ", ") +
              std::to_string(renderer->ScreenWidth()) + "x" + std::to_string(renderer->ScreenHeight()));
    auto* service = scene.AddService(std::make_unique<RenderService>(scene, &app, std::move(renderer)),
                                    ServiceSlot::Rendering);
    const auto shots = ScreenshotRecorder::FromOptions(app);
    if (shots.lastFrameFile || shots.every > 0)
        scene.AddService(std::make_unique<ScreenshotRecorder>(app, shots), ServiceSlot::Screenshots);
    return service;
}

}  // namespace qv
