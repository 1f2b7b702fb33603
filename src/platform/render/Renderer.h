#pragma once
// Renderer: the game's one drawing surface, over SDL's 2D renderer. There is one per process
// (Renderer::Current()); the render service makes it at start-up, over the window's renderer
// or over the headless off-screen one, and it lives as long as that service.
//
// Coordinates: pixels of the current target, origin at the BOTTOM-LEFT, y up: the convention
// of pointer input, the interface and cameras. The renderer flips to SDL's top-left origin
// inside. Rotations are in degrees, counter-clockwise as seen on the screen.
//
// Drawing is allowed at any time on the main thread (a camera's Render() may run from an
// update); the frame's own drawing happens in the render step. Typical use by the interface:
//
//   int id = Renderer::Current()->AddOverlay(100, [](Renderer& r) {
//       r.PushClipRect({20, 20, 300, 200});
//       r.DrawTexture(*texture, {.dest = {40, 40, 64, 64}, .tint = {1, 1, 1, 0.5f}});
//       r.PopClipRect();
//   });
//
// Sections: the renderer | targets | drawing | clipping | read-back | overlays | statistics

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/app/Letterbox.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTypes.h"

namespace qv {

class RenderTexture;
class TextureSource;

namespace detail {
class GpuTexture;
struct RendererBackend;
}

/// How drawn pixels combine with those already in the target.
enum class BlendMode {
    Alpha,    ///< the usual: source over destination by the source's alpha
    Replace,  ///< source written as is, alpha included (clearing part of a target)
    Add,      ///< source times its alpha added to the destination (glows)
};

/// One textured quad: where it goes, which part of the texture, rotation, tint.
struct TextureQuad {
    RectF dest{};                 ///< where, in target pixels, before rotation
    std::optional<RectF> source{};  ///< part of the texture in its pixels (bottom-left origin); all when empty
    float rotation = 0;           ///< degrees counter-clockwise about `pivot`
    Vec2 pivot{};                 ///< centre of rotation, in pixels from dest's bottom-left corner
    Color tint{1, 1, 1, 1};       ///< multiplies the texture's colour and alpha
    bool flipX = false;           ///< mirrors the texture left to right inside `dest`
    bool flipY = false;           ///< mirrors it top to bottom
    BlendMode blend = BlendMode::Alpha;
};

class Renderer {
public:
    /// Used by the render service's set-up (RenderSetup.h); becomes Current.
    explicit Renderer(std::unique_ptr<detail::RendererBackend> backend);
    /// Textures still alive forget their GPU copies; an owned (headless) renderer is closed.
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // ---- the renderer -------------------------------------------------------------------------
    /// The live renderer, or null (no video: unit tests, a failed start).
    static Renderer* Current();
    /// SDL's name for the path in use: "opengl", "opengles2", "software" ...
    const std::string& BackendName() const;
    bool IsSoftware() const;
    bool IsHeadless() const;
    /// Largest texture side; 0 means no limit (the software renderer).
    int MaxTextureSize() const;

    // ---- targets ------------------------------------------------------------------------------
    /// Size of the screen in pixels: the game's canvas (Letterbox.h); everything the game
    /// draws and reads back, "the screen", is the canvas.
    int ScreenWidth() const;
    int ScreenHeight() const;
    /// Where the canvas sits in the window. While it is letterboxed, the screen is a texture
    /// of the canvas's size that ShowInWindow copies into the window (content is lost when
    /// the size changes). Headless, the screen and the window are textures of these sizes.
    void SetLetterbox(const Letterbox& box);
    const Letterbox& GetLetterbox() const { return m_letterbox; }
    /// A canvas filling a window of this size.
    void SetScreenSize(int width, int height) { SetLetterbox(Letterbox::Whole(width, height)); }
    /// Letterboxed only: fills the bars beside the canvas with a vertical gradient from `top`
    /// (the canvas's top edge) to `bottom` (its bottom edge), the bar above it with `top`, the
    /// bar below it with `below`, and copies the canvas into its place. The screen stays the
    /// target. Without bars nothing happens.
    void ShowInWindow(Color top, Color bottom, Color below);
    /// Starts a frame: statistics reset, the screen becomes the target, no clip.
    void BeginFrame();
    /// Ends a frame. Headless, nothing presents, so this hands SDL's batched commands to the
    /// driver and waits until the driver has drawn them: without it a software GPU (llvmpipe)
    /// queues every frame's work and memory grows without bound, and a frame's measured cost
    /// leaves its drawing out. Windowed, presenting does this; here nothing happens.
    void FinishFrame();

    /// Draws into `target` from now on (null: the screen); the clip is cleared.
    void SetTarget(RenderTexture* target);
    RenderTexture* Target() const { return m_target; }
    int TargetWidth() const { return m_targetWidth; }
    int TargetHeight() const { return m_targetHeight; }

    /// Switches to a target for the life of the scope, then restores the previous target and
    /// its clip rectangles.
    class TargetScope {
    public:
        TargetScope(Renderer& renderer, RenderTexture* target);
        ~TargetScope();
        TargetScope(const TargetScope&) = delete;
        TargetScope& operator=(const TargetScope&) = delete;

    private:
        Renderer& m_renderer;
        RenderTexture* m_previous;
        std::vector<RectI> m_previousClips;
    };

    // ---- drawing ------------------------------------------------------------------------------
    /// Fills the whole target with `color` (ignores the clip).
    void Clear(Color color);
    void FillRect(const RectF& rect, Color color, BlendMode blend = BlendMode::Alpha);
    /// Draws a texture (or a render texture) as a quad. A texture that cannot be put on the
    /// GPU (too large) draws as the placeholder checker; that is logged once per texture.
    void DrawTexture(const TextureSource& texture, const TextureQuad& quad);
    /// Draws triangles through SDL_RenderGeometry: every three indices (or, with none, every
    /// three vertices) make one. `texture` null: the vertex colours alone.
    void DrawGeometry(const TextureSource* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices = {}, BlendMode blend = BlendMode::Alpha);

    // ---- clipping -----------------------------------------------------------------------------
    /// Limits drawing to `rect` intersected with the current clip, until the matching pop.
    void PushClipRect(const RectI& rect);
    void PopClipRect();
    /// The current clip, or nothing when the whole target is drawn to.
    std::optional<RectI> ClipRect() const;

    // ---- read-back ----------------------------------------------------------------------------
    /// The pixels of `rect` in `source` (null: the screen) as drawn so far. Parts of `rect`
    /// outside the target read as transparent black. Slow on purpose: use for captures only.
    Image ReadPixels(const RectI& rect, RenderTexture* source = nullptr);
    /// The whole window as shown, bars included (the screen itself when there are none).
    Image ReadWindowPixels();
    /// Runs before every read of the screen (not of a render texture): the render service
    /// draws a frame it skipped, so what is read is what the frame shows.
    void SetBeforeScreenRead(std::function<void()> draw) { m_beforeScreenRead = std::move(draw); }

    // ---- overlays -----------------------------------------------------------------------------
    /// Called with the renderer while the screen is the target.
    using DrawCallback = std::function<void(Renderer&)>;
    /// Adds drawing done on the screen after every camera (interface canvases), in ascending
    /// `order`, ties in the order added. Returns an id for RemoveOverlay.
    int AddOverlay(int order, DrawCallback draw);
    /// Safe from inside an overlay; unknown ids are ignored.
    void RemoveOverlay(int id);
    /// Draws the overlays on the screen (the render service calls it after the cameras).
    void DrawOverlays();

    // ---- statistics ---------------------------------------------------------------------------
    /// SDL draw calls made since BeginFrame.
    int DrawCalls() const { return m_drawCalls; }

    detail::RendererBackend& Backend() { return *m_backend; }

private:
    struct Overlay {
        int id;
        int order;
        DrawCallback draw;
    };
    void ApplyClip();
    void RefreshTargetSize();
    bool EnsureTarget(detail::GpuTexture& texture, int width, int height, const char* what);
    void DrawBars(Color top, Color bottom, Color below);
    bool CanDraw() const { return !m_targetMissing && !m_clipEmpty; }

    std::unique_ptr<detail::RendererBackend> m_backend;
    Letterbox m_letterbox;
    bool m_barsDrawn = false;  ///< headless: the window texture holds this letterbox's bars
    RenderTexture* m_target = nullptr;
    int m_targetWidth = 0;
    int m_targetHeight = 0;
    std::vector<RectI> m_clips;
    bool m_clipEmpty = false;      ///< the clip shuts everything out: draw nothing
    bool m_targetMissing = false;  ///< the target could not be made: draw nothing
    std::vector<Overlay> m_overlays;
    int m_nextOverlayId = 1;
    bool m_overlaysSorted = true;
    int m_drawCalls = 0;
    std::function<void()> m_beforeScreenRead;
};

}  // namespace qv
