#pragma once
// Internal to platform/render: the SDL objects behind Renderer, Texture and RenderTexture.
// Nothing outside this folder includes it.
//
// Lifetime: SDL frees every texture of a renderer when the renderer is destroyed. The backend
// therefore keeps a list of the GPU textures made on it and, as it goes, tells each to forget
// its SDL texture without touching SDL; a Texture outliving the renderer (a static placeholder,
// a sprite library entry) makes a new one on the next renderer it is drawn with.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace qv::detail {

struct RendererBackend;

/// The renderer-side copy of a texture or a render target.
class GpuTexture {
public:
    GpuTexture() = default;
    ~GpuTexture() { Release(); }
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    /// Makes an SDL texture of this size on `backend` (releasing any earlier one). False, with
    /// SDL's reason in `error`, when SDL refuses.
    bool Create(RendererBackend& backend, int width, int height, SDL_TextureAccess access,
                std::string& error);
    /// Destroys the SDL texture while its renderer still lives.
    void Release();
    /// Called by a backend that is going away: SDL frees the texture itself.
    void Forget() {
        sdl = nullptr;
        owner = nullptr;
    }
    /// True when it holds a texture of the current renderer.
    bool Valid() const;

    SDL_Texture* sdl = nullptr;
    RendererBackend* owner = nullptr;
    int width = 0;
    int height = 0;
    uint64_t uploadedRevision = 0;  ///< the texture content revision last uploaded
};

struct RendererBackend {
    ~RendererBackend();

    SDL_Renderer* sdl = nullptr;
    bool ownsRenderer = false;       ///< headless: made here, with the window or surface below
    SDL_Window* window = nullptr;    ///< off-screen window of the OpenGL path (owned)
    SDL_Surface* surface = nullptr;  ///< surface of the software fallback (owned)
    bool ownsVideo = false;          ///< this backend started SDL's video subsystem
    bool headless = false;
    bool software = false;
    std::string name;         ///< SDL's renderer name: "opengl", "software" ...
    int maxTextureSize = 0;   ///< 0: no limit

    /// The texture that stands for the screen (the game's canvas): always headless; windowed
    /// only while the canvas is letterboxed in the window, else null (the window itself).
    GpuTexture screenTarget;
    /// Headless and letterboxed: the window the canvas is shown in, bars included.
    GpuTexture windowTarget;

    std::unordered_set<GpuTexture*> gpuTextures;
    std::vector<SDL_Vertex> vertexScratch;
    /// OpenGL's glFinish for the renderer's context (headless OpenGL only), else null.
    void (*glFinish)() = nullptr;
};

/// Flushes SDL's queued commands and, on OpenGL, waits until the driver has executed them.
void FinishDrawing(RendererBackend& backend);

/// The backend of the current Renderer, or null.
RendererBackend* CurrentBackend();

/// Wraps the window's renderer (not owned: the window destroys it).
std::unique_ptr<RendererBackend> WrapWindowRenderer(SDL_Renderer* renderer);
/// Opens SDL's "offscreen" video driver with its OpenGL renderer drawing into a screen
/// target of the given size; when that fails (no EGL) or `forceSoftware`, the "dummy" driver
/// with the software renderer on an SDL_Surface. Null (logged) when neither works.
std::unique_ptr<RendererBackend> OpenHeadlessRenderer(int width, int height, bool forceSoftware);

}  // namespace qv::detail
