#pragma once
// RenderService: the frame's render step and its end-of-frame read-backs.
//
// Render (step 6 of the frame): the screen is filled with the sky colour (unless a camera
// clears all of it anyway); every enabled camera
// of the scene draws (cameras with a target texture first, then the screen's, each group by
// ascending depth; each camera draws its world sprites and tile maps sorted by sorting order,
// then z, then its drawers); then the renderer's overlays (interface canvases) in their order;
// then, when the canvas is letterboxed in the window, the canvas is shown in its place with the
// bars in the sky's gradient and the soil below (Renderer::ShowInWindow); then, headless, the frame's drawing is
// waited for (Renderer::FinishFrame). With
// DrawOnlyWhenRead a headless run skips this for frames nothing reads.
//
// EndOfFrame (step 7): pending screen captures read the finished frame.
//
// The service owns the process's Renderer; make it through AttachRendering (RenderSetup.h).

#include <functional>
#include <memory>
#include <vector>

#include "platform/render/RenderTypes.h"
#include "platform/scene/FrameService.h"

namespace qv {

class Application;
class Renderer;
class Scene;
class Texture;

class RenderService : public FrameService {
public:
    /// What the screen shows where no camera draws: the sky's top colour, #7CC8F8.
    static constexpr Color kScreenColor = Color::FromBytes(0x7C, 0xC8, 0xF8);
    /// The bars beside (or above) a letterboxed canvas: the sky from its top colour at the
    /// canvas's top edge to its bottom colour, #D9F2FF, at the bottom edge. Below the canvas,
    /// where the scenes end in their ground, the bar is the soil, #A86B3C.
    static constexpr Color kBarTopColor = kScreenColor;
    static constexpr Color kBarBottomColor = Color::FromBytes(0xD9, 0xF2, 0xFF);
    static constexpr Color kBarBelowColor = Color::FromBytes(0xA8, 0x6B, 0x3C);

    /// `app` (may be null) gives the window and canvas sizes the renderer follows.
    RenderService(Scene& scene, Application* app, std::unique_ptr<Renderer> renderer);
    ~RenderService() override;

    Renderer& GetRenderer() { return *m_renderer; }

    void Render() override;
    void EndOfFrame() override;

    /// Headless runs nobody watches: the render step draws only a frame something reads (a
    /// capture asked for before it); any other read of the screen, such as a screenshot at the
    /// end of the frame, draws the skipped frame first. Off (every frame drawn) by default.
    void DrawOnlyWhenRead(bool on);
    /// Draws the current frame if its render step was skipped.
    void DrawIfSkipped();

    /// Reads `rect` of the screen (pixels, bottom-left origin) once this frame is fully drawn
    /// and hands the texture (RGBA32, applied) to `done` at the end of the frame.
    using CaptureCallback = std::function<void(std::shared_ptr<Texture>)>;
    void CaptureAtEndOfFrame(const RectI& rect, CaptureCallback done);

    /// Frames rendered so far.
    uint64_t FramesRendered() const { return m_framesRendered; }

private:
    struct PendingCapture {
        RectI rect;
        CaptureCallback done;
    };

    Scene& m_scene;
    Application* m_app;
    std::unique_ptr<Renderer> m_renderer;
    void Draw();

    std::vector<PendingCapture> m_captures;
    uint64_t m_framesRendered = 0;
    bool m_drawOnlyWhenRead = false;
    bool m_skipped = false;  ///< this frame's render step drew nothing
};

}  // namespace qv
