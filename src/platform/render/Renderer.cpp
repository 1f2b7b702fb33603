/*
 * Turns drawing requests in bottom-left pixel coordinates into SDL calls on the current target,
 * and reads the results back. SetTarget is the hub: it binds the SDL target, refreshes the cached
 * size used for every y flip, and empties the clip stack. Code that switches targets for a moment
 * therefore saves the clips first and puts them back afterwards. Drawing is dropped while the
 * target is missing or the clip is empty. With a letterbox, the game draws into a canvas texture
 * that ShowInWindow later copies between the bars.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SdlBackend.h"
#include "platform/render/Texture.h"

namespace qv {

namespace {

// Does not own the renderer; the constructor sets it and the destructor clears it.
Renderer* g_current = nullptr;

SDL_BlendMode ToSdl(BlendMode blend) {
    switch (blend) {
        case BlendMode::Replace: return SDL_BLENDMODE_NONE;
        case BlendMode::Add: return SDL_BLENDMODE_ADD;
        case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

}  // namespace

// The backend must be in place before the size is asked for. The letterbox is assigned directly
// rather than through SetLetterbox, so the backend's targets are left as they came.
Renderer::Renderer(std::unique_ptr<detail::RendererBackend> backend) : m_backend(std::move(backend)) {
    if (g_current) Log::Warning("Renderer: a second renderer replaces the first as the current one");
    g_current = this;
    m_letterbox = Letterbox::Whole(ScreenWidth(), ScreenHeight());
    SetTarget(nullptr);
}

Renderer::~Renderer() {
    // A newer renderer may have taken over as the current one, and destroying the older one must
    // not unset it.
    if (g_current == this) g_current = nullptr;
    m_backend.reset();
}

Renderer* Renderer::Current() { return g_current; }

const std::string& Renderer::BackendName() const { return m_backend->name; }
bool Renderer::IsSoftware() const { return m_backend->software; }
bool Renderer::IsHeadless() const { return m_backend->headless; }
int Renderer::MaxTextureSize() const { return m_backend->maxTextureSize; }

// ---- targets -----------------------------------------------------------------------------------

namespace {

/// The window's drawn pixels; SDL's output size would be a render texture's while one is bound.
void WindowPixels(SDL_Renderer* renderer, int& w, int& h) {
    // Zeroed first so that a failing SDL query yields a 0 x 0 size instead of garbage.
    w = h = 0;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer)) SDL_GetWindowSizeInPixels(window, &w, &h);
    else SDL_GetRendererOutputSize(renderer, &w, &h);
}

}  // namespace

int Renderer::ScreenWidth() const {
    // A canvas texture defines the screen size whenever there is one; only a window without one is
    // measured directly.
    if (m_backend->headless || m_backend->screenTarget.sdl) return m_backend->screenTarget.width;
    int w = 0, h = 0;
    WindowPixels(m_backend->sdl, w, h);
    return w;
}

int Renderer::ScreenHeight() const {
    if (m_backend->headless || m_backend->screenTarget.sdl) return m_backend->screenTarget.height;
    int w = 0, h = 0;
    WindowPixels(m_backend->sdl, w, h);
    return h;
}

void Renderer::SetLetterbox(const Letterbox& box) {
    // An unchanged box returns here, which also keeps the content of the existing targets.
    if (box == m_letterbox) return;
    m_letterbox = box;
    // The bars in the window texture belong to the old layout, so the next ShowInWindow has to
    // draw them again.
    m_barsDrawn = false;
    auto& backend = *m_backend;
    SDL_SetRenderTarget(backend.sdl, nullptr);  // never free the texture being drawn to
    if (backend.headless) {
        EnsureTarget(backend.screenTarget, box.canvasWidth, box.canvasHeight, "screen");
        if (box.Boxed()) EnsureTarget(backend.windowTarget, box.windowWidth, box.windowHeight, "window");
        else backend.windowTarget.Release();
    } else if (box.Boxed()) {
        // Without the texture the game draws straight into the window's corner: unstretched.
        EnsureTarget(backend.screenTarget, box.canvasWidth, box.canvasHeight, "canvas");
    } else {
        backend.screenTarget.Release();
    }
    // SDL was switched to its default target above. This rebinds the target in use, takes over the
    // new screen size and drops the clips.
    SetTarget(m_target);
}

bool Renderer::EnsureTarget(detail::GpuTexture& texture, int width, int height, const char* what) {
    // A texture that already has the right size is kept along with its pixels.
    if (texture.sdl && texture.width == width && texture.height == height) return true;
    std::string error;
    if (texture.Create(*m_backend, width, height, SDL_TEXTUREACCESS_TARGET, error)) return true;
    Log::Error("Renderer.SetLetterbox: no " + std::to_string(width) + "x" + std::to_string(height) +
               " " + what + " target (" + error + ")");
    return false;
}

void Renderer::ShowInWindow(Color top, Color bottom, Color below) {
    auto& backend = *m_backend;
    if (!m_letterbox.Boxed() || !backend.screenTarget.sdl) return;
    if (backend.headless && !backend.windowTarget.sdl) return;
    // Goes to SDL directly and leaves m_target alone, so that SetTarget(m_target) can return to it
    // below.
    SDL_SetRenderTarget(backend.sdl, backend.headless ? backend.windowTarget.sdl : nullptr);
    // A clip still in force would cut off the bars and the canvas copy.
    SDL_RenderSetClipRect(backend.sdl, nullptr);
    // A window's back buffer is undefined after every present; the headless window texture
    // keeps its bars until the letterbox changes.
    if (!backend.headless || !m_barsDrawn) DrawBars(top, bottom, below);
    m_barsDrawn = backend.headless;
    const Letterbox& box = m_letterbox;
    // Flips to SDL's top-left origin: in a window 1000 high, a canvas 800 high with canvasY 150
    // starts 1000 - 150 - 800 = 50 pixels from the top.
    const SDL_Rect place{box.canvasX, box.windowHeight - box.canvasY - box.canvasHeight,
                         box.canvasWidth, box.canvasHeight};
    SDL_Texture* canvas = backend.screenTarget.sdl;
    SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);  // one pixel for one, as drawn
    SDL_SetTextureColorMod(canvas, 255, 255, 255);
    SDL_SetTextureAlphaMod(canvas, 255);
    SDL_RenderCopy(backend.sdl, canvas, nullptr, &place);
    ++m_drawCalls;
    // SetTarget empties the clip stack, so a copy is taken before it and applied again after it.
    auto clips = m_clips;
    SetTarget(m_target);
    m_clips = std::move(clips);
    ApplyClip();
}

void Renderer::DrawBars(Color top, Color bottom, Color below) {
    const Letterbox& box = m_letterbox;
    const float canvasTop = static_cast<float>(box.canvasY + box.canvasHeight);
    const float canvasBottom = static_cast<float>(box.canvasY);
    const float windowHeight = static_cast<float>(box.windowHeight);
    // The colour at a window height: the gradient over the canvas's height, its ends beyond.
    auto colourAt = [&](float y) {
        // t runs from 0 at the canvas's top edge to 1 at its bottom: for a canvas from 100 to 900,
        // height 700 gives (900 - 700) / 800 = 0.25. The lower limit of 1 avoids dividing by zero
        // for a canvas without height.
        const float t = std::clamp((canvasTop - y) / std::max(1.0f, canvasTop - canvasBottom), 0.0f, 1.0f);
        const Color32 c = Color32::From(Color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                                              top.b + (bottom.b - top.b) * t, 1.0f});
        return SDL_Color{c.r, c.g, c.b, 255};
    };
    // Bars in window pixels with a bottom-left origin: left, right, below, above the canvas.
    struct Bar {
        RectF rect;
        bool below;
    };
    // The side bars take the full window height and the other two only the canvas's width, so they
    // never overlap. A 1440 x 1080 canvas at x 240 in a 1920 x 1080 window gives two side bars 240
    // wide; the other two have no height and are skipped.
    const Bar bars[] = {
        {{0, 0, static_cast<float>(box.canvasX), windowHeight}, false},
        {{static_cast<float>(box.canvasX + box.canvasWidth), 0,
          static_cast<float>(box.windowWidth - box.canvasX - box.canvasWidth), windowHeight},
         false},
        {{static_cast<float>(box.canvasX), 0, static_cast<float>(box.canvasWidth), canvasBottom}, true},
        {{static_cast<float>(box.canvasX), canvasTop, static_cast<float>(box.canvasWidth),
          windowHeight - canvasTop},
         false},
    };
    const Color32 ground = Color32::From(below);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (const auto& [bar, isBelow] : bars) {
        if (bar.width <= 0 || bar.height <= 0) continue;
        const SDL_Color high = isBelow ? SDL_Color{ground.r, ground.g, ground.b, 255} : colourAt(bar.y + bar.height);
        const SDL_Color low = isBelow ? high : colourAt(bar.y);
        const float x0 = bar.x, x1 = bar.x + bar.width;
        const float y0 = windowHeight - bar.y - bar.height, y1 = windowHeight - bar.y;  // SDL: top-left
        const int first = static_cast<int>(vertices.size());
        vertices.push_back({{x0, y0}, high, {0, 0}});
        vertices.push_back({{x1, y0}, high, {0, 0}});
        vertices.push_back({{x1, y1}, low, {0, 0}});
        vertices.push_back({{x0, y1}, low, {0, 0}});
        // Two triangles per bar, sharing the diagonal from top left to bottom right. The offset
        // selects the bar's own corners: the second bar drawn uses 4, 5, 6 and 4, 6, 7.
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(first + i);
    }
    if (vertices.empty()) return;
    SDL_SetRenderDrawBlendMode(m_backend->sdl, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(m_backend->sdl, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    ++m_drawCalls;
}

void Renderer::BeginFrame() {
    m_drawCalls = 0;
    SetTarget(nullptr);
}

void Renderer::FinishFrame() {
    if (m_backend->headless) detail::FinishDrawing(*m_backend);
}

void Renderer::SetTarget(RenderTexture* target) {
    SDL_Texture* sdlTarget = m_backend->screenTarget.sdl;
    if (target) {
        // This may create the texture, so it runs before SDL is switched to it. Without a target,
        // a null screen texture stands for the window itself.
        detail::GpuTexture* gpu = target->PrepareForDrawing();
        sdlTarget = gpu ? gpu->sdl : nullptr;
    }
    m_target = target;
    // A render texture that could not be made swallows its drawing instead of spilling it
    // onto the screen.
    m_targetMissing = (target && !sdlTarget) || (!target && m_backend->headless && !sdlTarget);
    // SDL itself skips a switch to the same target and a clip equal to the one in force.
    if (!m_targetMissing) SDL_SetRenderTarget(m_backend->sdl, sdlTarget);
    // Sizes come before the clip, because ApplyClip flips with m_targetHeight, and after m_target
    // is set, because they are read from it.
    RefreshTargetSize();
    m_clips.clear();
    ApplyClip();
}

void Renderer::RefreshTargetSize() {
    m_targetWidth = m_target ? m_target->Width() : ScreenWidth();
    m_targetHeight = m_target ? m_target->Height() : ScreenHeight();
}

// The previous target and clips are captured in the initialisers, before the body's SetTarget
// clears the stack. The previous target is held as a plain pointer and must outlive the scope.
Renderer::TargetScope::TargetScope(Renderer& renderer, RenderTexture* target)
    : m_renderer(renderer), m_previous(renderer.m_target), m_previousClips(renderer.m_clips) {
    renderer.SetTarget(target);
}

Renderer::TargetScope::~TargetScope() {
    // The target goes first: SetTarget would wipe clips restored before it.
    m_renderer.SetTarget(m_previous);
    m_renderer.m_clips = std::move(m_previousClips);
    m_renderer.ApplyClip();
}

// ---- drawing -----------------------------------------------------------------------------------

void Renderer::Clear(Color color) {
    // Tests only for a missing target, not CanDraw, since a clear ignores the clip and must work
    // even when the clip is empty.
    if (m_targetMissing) return;
    const Color32 c = Color32::From(color);
    SDL_SetRenderDrawColor(m_backend->sdl, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_backend->sdl);
    ++m_drawCalls;
}

void Renderer::FillRect(const RectF& rect, Color color, BlendMode blend) {
    if (!CanDraw()) return;
    const Color32 c = Color32::From(color);
    SDL_SetRenderDrawBlendMode(m_backend->sdl, ToSdl(blend));
    SDL_SetRenderDrawColor(m_backend->sdl, c.r, c.g, c.b, c.a);
    // SDL wants the top edge: on a target 600 high, a rectangle at y 40 with height 64 starts at
    // 600 - 40 - 64 = 496.
    const SDL_FRect r{rect.x, m_targetHeight - rect.y - rect.height, rect.width, rect.height};
    SDL_RenderFillRectF(m_backend->sdl, &r);
    ++m_drawCalls;
}

void Renderer::DrawTexture(const TextureSource& texture, const TextureQuad& quad) {
    if (!CanDraw()) return;
    const TextureSource* source = &texture;
    detail::GpuTexture* gpu = texture.PrepareForDrawing();
    if (!gpu) {  // too large for the GPU, or a render texture that failed: show the checker
        source = Texture::Placeholder().get();
        gpu = source->PrepareForDrawing();
        if (!gpu) return;
    }
    SDL_Texture* t = gpu->sdl;
    const Color32 tint = Color32::From(quad.tint);
    // Tint and blend mode are state stored on the SDL texture and outlast the call, so they are
    // set again for every quad.
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    SDL_SetTextureBlendMode(t, ToSdl(quad.blend));
    SDL_Rect src{};
    const SDL_Rect* srcPointer = nullptr;
    // The source rectangle refers to the requested texture's pixels and means nothing on the
    // placeholder, which is drawn whole.
    if (quad.source && source == &texture) {
        const RectI s = quad.source->Rounded();
        if (!(s == RectI{0, 0, source->Width(), source->Height()})) {  // whole: SDL's own default
            // Flipped within the texture, not the target: the bottom 64 rows of a texture 256 high
            // start at row 192.
            src = {s.x, source->Height() - s.y - s.height, s.width, s.height};
            srcPointer = &src;
        }
    }
    const RectF& d = quad.dest;
    const SDL_FRect dst{d.x, m_targetHeight - d.y - d.height, d.width, d.height};
    // The pivot is measured from the bottom of the quad, SDL's centre from its top: pivot y 16 in
    // a quad 64 high becomes 48. The angle is negated below because SDL turns clockwise.
    const SDL_FPoint center{quad.pivot.x, d.height - quad.pivot.y};
    const int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(m_backend->sdl, t, srcPointer, &dst, -quad.rotation, &center,
                      static_cast<SDL_RendererFlip>(flip));
    ++m_drawCalls;
}

void Renderer::DrawGeometry(const TextureSource* texture, std::span<const Vertex> vertices,
                            std::span<const int> indices, BlendMode blend) {
    if (!CanDraw() || vertices.empty()) return;
    SDL_Texture* t = nullptr;
    if (texture) {
        detail::GpuTexture* gpu = texture->PrepareForDrawing();
        if (!gpu) gpu = Texture::Placeholder()->PrepareForDrawing();
        if (!gpu) return;
        t = gpu->sdl;
        // Vertex colours do the tinting; a tint left by DrawTexture must not add to them.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, ToSdl(blend));
    } else {
        // Without a texture, SDL takes the blend mode from the renderer's draw state.
        SDL_SetRenderDrawBlendMode(m_backend->sdl, ToSdl(blend));
    }
    // The buffer lives in the backend so that its capacity is reused from one call to the next.
    auto& scratch = m_backend->vertexScratch;
    scratch.resize(vertices.size());
    const float h = static_cast<float>(m_targetHeight);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        // Both the position and the texture's v are flipped, as SDL puts v 0 at the top of the
        // texture.
        scratch[i] = {{v.position.x, h - v.position.y},
                      {v.color.r, v.color.g, v.color.b, v.color.a},
                      {v.uv.x, 1.0f - v.uv.y}};
    }
    SDL_RenderGeometry(m_backend->sdl, t, scratch.data(), static_cast<int>(scratch.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
    ++m_drawCalls;
}

// ---- clipping ----------------------------------------------------------------------------------

void Renderer::PushClipRect(const RectI& rect) {
    // Each entry is stored already intersected with the ones below it, so only the top one matters
    // and a pop restores the previous clip. {200, 100, 300, 300} pushed inside {20, 20, 300, 200}
    // becomes {200, 100, 120, 120}.
    m_clips.push_back(m_clips.empty() ? rect : RectI::Intersect(m_clips.back(), rect));
    ApplyClip();
}

void Renderer::PopClipRect() {
    if (m_clips.empty()) {
        static bool reported = false;  // a drawing bug would otherwise log every frame
        if (!reported) Log::Warning("Renderer.PopClipRect: no clip rectangle to pop");
        reported = true;
        return;
    }
    m_clips.pop_back();
    ApplyClip();
}

std::optional<RectI> Renderer::ClipRect() const {
    if (m_clips.empty()) return std::nullopt;
    return m_clips.back();
}

void Renderer::ApplyClip() {
    // Updated even when the target is missing, so that CanDraw reflects the current stack.
    m_clipEmpty = !m_clips.empty() && m_clips.back().Empty();
    if (m_targetMissing) return;
    // An empty clip is not handed to SDL; m_clipEmpty makes CanDraw refuse the drawing instead.
    if (m_clips.empty() || m_clipEmpty) {
        SDL_RenderSetClipRect(m_backend->sdl, nullptr);
        return;
    }
    const RectI& r = m_clips.back();
    const SDL_Rect clip{r.x, m_targetHeight - r.y - r.height, r.width, r.height};
    SDL_RenderSetClipRect(m_backend->sdl, &clip);
}

// ---- read-back ---------------------------------------------------------------------------------

Image Renderer::ReadPixels(const RectI& rect, RenderTexture* source) {
    Image out(rect.width, rect.height);
    if (out.Empty()) return out;
    // Runs before the target switch, because the callback may draw and change targets itself.
    if (!source && m_beforeScreenRead) m_beforeScreenRead();
    // Its destructor puts the previous target and clips back on every return below.
    TargetScope scope(*this, source);
    if (m_targetMissing) return out;
    // Only the part inside the target is read. For {-10, 80, 50, 40} on a 100 x 100 target that is
    // {0, 80, 40, 20}, which SDL sees at y 0.
    const RectI inside = RectI::Intersect(rect, {0, 0, m_targetWidth, m_targetHeight});
    if (inside.Empty()) return out;
    Image part(inside.width, inside.height);
    const SDL_Rect sdlRect{inside.x, m_targetHeight - inside.y - inside.height, inside.width,
                           inside.height};
    if (SDL_RenderReadPixels(m_backend->sdl, &sdlRect, SDL_PIXELFORMAT_RGBA32, part.rgba.data(),
                             part.width * 4) != 0) {
        Log::Error(std::string("Renderer.ReadPixels: ") + SDL_GetError());
        return out;
    }
    // Image rows run from the top down. In the example above, rowOffset is 120 - 100 = 20 and
    // columnOffset is 0 - (-10) = 10, so the top 20 rows and left 10 columns stay blank.
    const int rowOffset = (rect.y + rect.height) - (inside.y + inside.height);  // from the top
    const int columnOffset = inside.x - rect.x;
    for (int row = 0; row < part.height; ++row)
        std::copy_n(&part.rgba[static_cast<size_t>(row) * part.width * 4], part.width * 4,
                    &out.rgba[(static_cast<size_t>(row + rowOffset) * out.width + columnOffset) * 4]);
    return out;
}

Image Renderer::ReadWindowPixels() {
    if (m_beforeScreenRead) m_beforeScreenRead();  // a skipped frame also leaves the letterbox unset
    auto& backend = *m_backend;
    const Letterbox& box = m_letterbox;
    // The composed window exists only with bars and the textures they need; otherwise the screen's
    // own pixels are the answer.
    const bool composed = box.Boxed() && backend.screenTarget.sdl && (!backend.headless || backend.windowTarget.sdl);
    if (!composed) return ReadPixels({0, 0, ScreenWidth(), ScreenHeight()});
    Image out(box.windowWidth, box.windowHeight);
    SDL_SetRenderTarget(backend.sdl, backend.headless ? backend.windowTarget.sdl : nullptr);
    if (SDL_RenderReadPixels(backend.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0)
        Log::Error(std::string("Renderer.ReadWindowPixels: ") + SDL_GetError());
    // As in ShowInWindow, the clips have to survive the SetTarget that returns to the game's
    // target.
    auto clips = m_clips;
    SetTarget(m_target);
    m_clips = std::move(clips);
    ApplyClip();
    return out;
}

// ---- overlays ----------------------------------------------------------------------------------

int Renderer::AddOverlay(int order, DrawCallback draw) {
    // Ids count up and are not reused, so an old id cannot remove a newer overlay.
    const int id = m_nextOverlayId++;
    m_overlays.push_back({id, order, std::move(draw)});
    // Sorting waits for the next DrawOverlays; doing it here could reorder the list under a pass
    // that is adding to it.
    m_overlaysSorted = false;
    return id;
}

void Renderer::RemoveOverlay(int id) {
    // Only the callback is emptied. Erasing the entry would shift the indices a running
    // DrawOverlays pass relies on.
    for (auto& overlay : m_overlays)
        if (overlay.id == id) overlay.draw = nullptr;  // dropped after the current pass
}

void Renderer::DrawOverlays() {
    if (!m_overlaysSorted) {
        std::stable_sort(m_overlays.begin(), m_overlays.end(),
                         [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
        m_overlaysSorted = true;
    }
    // Overlays added while drawing wait for the next frame; copies keep a callback alive even
    // when it removes itself.
    TargetScope screen(*this, nullptr);
    // The count is fixed up front, and entries are reached by index because an overlay added by a
    // callback may reallocate the vector.
    const size_t count = m_overlays.size();
    for (size_t i = 0; i < count; ++i) {
        if (!m_overlays[i].draw) continue;
        DrawCallback draw = m_overlays[i].draw;
        draw(*this);
        // The next overlay starts on the screen without clip, whatever this one left behind.
        if (m_target || !m_clips.empty()) SetTarget(nullptr);
    }
    // Removed entries are erased only once the loop is over. The rest keep their relative order,
    // so the sorted flag stays correct.
    std::erase_if(m_overlays, [](const Overlay& o) { return !o.draw; });
}

}  // namespace qv
