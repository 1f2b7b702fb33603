#include "platform/render/SdlBackend.h"

#include <algorithm>
#include <string>

#include "platform/app/Log.h"
#include "platform/render/Renderer.h"

namespace qv::detail {

bool GpuTexture::Create(RendererBackend& backend, int w, int h, SDL_TextureAccess access,
                        std::string& error) {
    Release();
    sdl = SDL_CreateTexture(backend.sdl, SDL_PIXELFORMAT_RGBA32, access, w, h);
    if (!sdl) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    owner = &backend;
    width = w;
    height = h;
    uploadedRevision = 0;
    backend.gpuTextures.insert(this);
    return true;
}

void GpuTexture::Release() {
    if (sdl && owner) {
        SDL_DestroyTexture(sdl);
        owner->gpuTextures.erase(this);
    }
    sdl = nullptr;
    owner = nullptr;
}

bool GpuTexture::Valid() const { return sdl && owner && owner == CurrentBackend(); }

RendererBackend::~RendererBackend() {
    // SDL_DestroyRenderer frees every texture made on it; the window's renderer is freed by
    // the window. Either way no SDL call may touch them from here on.
    for (GpuTexture* texture : gpuTextures) texture->Forget();
    gpuTextures.clear();
    if (ownsRenderer && sdl) {
        // With a target still set, SDL queues a command while destroying that target, after it
        // dropped its command pool, and never frees it (48 bytes per renderer): unset it first.
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_RenderFlush(sdl);
        SDL_DestroyRenderer(sdl);
    }
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void FinishDrawing(RendererBackend& backend) {
    if (!backend.sdl) return;
    // The flush runs SDL's queue on the renderer's GL context, which leaves that context
    // current for the wait.
    SDL_RenderFlush(backend.sdl);
    if (backend.glFinish) backend.glFinish();
}

RendererBackend* CurrentBackend() {
    Renderer* renderer = Renderer::Current();
    return renderer ? &renderer->Backend() : nullptr;
}

namespace {

void DescribeRenderer(RendererBackend& backend) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(backend.sdl, &info) == 0) {
        backend.name = info.name ? info.name : "unknown";
        backend.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        backend.maxTextureSize = std::min(info.max_texture_width, info.max_texture_height);
    }
}

/// Starts SDL's video subsystem on the named driver whatever SDL_VIDEODRIVER says.
bool StartVideo(const char* driver, std::string& reason) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    const int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (rc != 0) reason = std::string("no '") + driver + "' video (" + SDL_GetError() + ")";
    return rc == 0;
}

bool OpenOffscreenOpenGl(RendererBackend& backend, int width, int height, std::string& reason) {
    if (!StartVideo("offscreen", reason)) return false;
    backend.ownsVideo = true;
    backend.window = SDL_CreateWindow("Quorvel off-screen", 0, 0, width, height,
                                      SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!backend.window) {
        reason = std::string("no off-screen OpenGL window (") + SDL_GetError() + ")";
        return false;
    }
    // Naming a driver turns SDL's command batching off unless asked for; it is what makes
    // many small quads cheap.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_OVERRIDE);
    for (const char* driver : {"opengl", "opengles2"}) {
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, driver, SDL_HINT_OVERRIDE);
        backend.sdl = SDL_CreateRenderer(backend.window, -1,
                                         SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (backend.sdl) break;
        reason = std::string("no OpenGL renderer (") + SDL_GetError() + ")";
    }
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
    if (!backend.sdl) return false;
    backend.glFinish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    if (!backend.glFinish) Log::Warning("Renderer: no glFinish; headless frames are not waited for");
    return true;
}

bool OpenSoftware(RendererBackend& backend, int width, int height, std::string& reason) {
    // The dummy driver gives SDL's event queue and timers; the software renderer needs no video.
    std::string videoReason;
    if (StartVideo("dummy", videoReason)) backend.ownsVideo = true;
    else Log::Warning("Renderer: " + videoReason + "; drawing in software without video");
    backend.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (backend.surface) backend.sdl = SDL_CreateSoftwareRenderer(backend.surface);
    if (!backend.sdl) reason = std::string("no software renderer (") + SDL_GetError() + ")";
    return backend.sdl != nullptr;
}

}  // namespace

std::unique_ptr<RendererBackend> WrapWindowRenderer(SDL_Renderer* renderer) {
    if (!renderer) return nullptr;
    auto backend = std::make_unique<RendererBackend>();
    backend->sdl = renderer;
    DescribeRenderer(*backend);
    return backend;
}

std::unique_ptr<RendererBackend> OpenHeadlessRenderer(int width, int height, bool forceSoftware) {
    std::string reason;
    auto backend = std::make_unique<RendererBackend>();
    backend->headless = true;
    backend->ownsRenderer = true;
    if (forceSoftware || !OpenOffscreenOpenGl(*backend, width, height, reason)) {
        if (!forceSoftware) Log::Warning("Renderer: " + reason + "; falling back to software");
        backend = std::make_unique<RendererBackend>();  // closes what the OpenGL try opened
        backend->headless = true;
        backend->ownsRenderer = true;
        if (!OpenSoftware(*backend, width, height, reason)) {
            Log::Error("Renderer: " + reason + "; nothing will be drawn");
            return nullptr;
        }
    }
    DescribeRenderer(*backend);
    if (!backend->screenTarget.Create(*backend, width, height, SDL_TEXTUREACCESS_TARGET, reason)) {
        Log::Error("Renderer: no " + std::to_string(width) + "x" + std::to_string(height) +
                   " screen target (" + reason + "); nothing will be drawn");
        return nullptr;
    }
    return backend;
}

}  // namespace qv::detail
