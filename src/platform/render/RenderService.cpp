/*
 * Draws the scene's cameras, overlays and window once per frame, then serves the screen captures
 * waiting for that frame. Render either draws at once or marks the frame as skipped; a later
 * screen read then reaches DrawIfSkipped through the renderer's callback and draws it. EndOfFrame
 * must follow Render, since its captures read what was drawn.
 */
#include "platform/render/RenderService.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldDrawable.h"

namespace qv {

RenderService::RenderService(Scene& scene, Application* app, std::unique_ptr<Renderer> renderer)
    : m_scene(scene), m_app(app), m_renderer(std::move(renderer)) {}

RenderService::~RenderService() = default;

void RenderService::DrawOnlyWhenRead(bool on) {
    m_drawOnlyWhenRead = on;
    if (on) m_renderer->SetBeforeScreenRead([this] { DrawIfSkipped(); });
    else m_renderer->SetBeforeScreenRead(nullptr);
}

void RenderService::DrawIfSkipped() {
    if (m_skipped) Draw();
}

void RenderService::Render() {
    // A capture already queued forces drawing now.
    m_skipped = m_drawOnlyWhenRead && m_captures.empty();
    if (!m_skipped) Draw();
}

void RenderService::Draw() {
    // Cleared first, so a screen read during or after this draw does not start another one.
    m_skipped = false;
    if (m_app) m_renderer->SetLetterbox(m_app->WindowLetterbox());
    WorldDrawable::BeginPass();
    m_renderer->BeginFrame();
    const auto cameras = Camera::AllCameras(&m_scene);
    // The sky colour shows only where no camera clears: skip filling what one would refill.
    const bool screenCleared = std::any_of(cameras.begin(), cameras.end(), [](const Camera* c) {
        // Only a camera covering the whole screen counts; one clearing just the left half, (0, 0,
        // 0.5, 1), still needs the fill.
        return !c->TargetTexture() && c->m_ClearFlags == CameraClearFlags::SolidColor &&
               c->Rect() == RectF{0, 0, 1, 1};
    });
    if (!screenCleared) m_renderer->Clear(kScreenColor);
    // Textures are drawn first so that screen cameras can show this frame's contents.
    for (Camera* camera : cameras)
        if (camera->TargetTexture()) camera->Render();
    for (Camera* camera : cameras)
        if (!camera->TargetTexture()) camera->Render();
    m_renderer->DrawOverlays();
    m_renderer->ShowInWindow(kBarTopColor, kBarBottomColor, kBarBelowColor);
    m_renderer->FinishFrame();
    // Counts drawn frames only; a skipped one is added if a read draws it later.
    ++m_framesRendered;
}

void RenderService::EndOfFrame() {
    if (m_captures.empty()) return;
    auto captures = std::move(m_captures);  // a callback may ask for the next frame's capture
    // A moved-from vector has unspecified contents, so it is emptied explicitly before callbacks
    // can add to it.
    m_captures.clear();
    for (auto& capture : captures) {
        auto texture = Texture::Create(capture.rect.width, capture.rect.height);
        texture->ReadPixels(capture.rect, 0, 0);
        texture->Apply();
        if (capture.done) capture.done(std::move(texture));
    }
}

void RenderService::CaptureAtEndOfFrame(const RectI& rect, CaptureCallback done) {
    m_captures.push_back({rect, std::move(done)});
}

}  // namespace qv
