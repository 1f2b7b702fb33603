/*
 * Maps points between world, viewport and screen space for a 2D camera and draws a scene through
 * it. Cameras enter a shared list when constructed and leave it when destroyed; lookups filter
 * that list by scene and sort it by depth. The conversions all build on one world-to-viewport
 * transform and the camera's pixel rectangle. Render takes a snapshot of both as a CameraView,
 * draws the world through it and then runs the registered drawers, all under the same target and
 * clip.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace qv {

namespace {

/// Never freed: a template kept in a static may destroy its cameras after main returns.
std::vector<Camera*>& CameraList() {
    static auto* list = new std::vector<Camera*>();
    return *list;
}

/// The screen size the game sees: the application's, else the renderer's.
void ScreenSize(int& width, int& height) {
    if (const Application* app = Application::Current()) {
        width = app->ScreenWidth();
        height = app->ScreenHeight();
    } else if (const Renderer* renderer = Renderer::Current()) {
        width = renderer->ScreenWidth();
        height = renderer->ScreenHeight();
    } else {
        // With neither present the size is 0 by 0; Aspect and ScreenToViewportPoint each handle
        // the empty rectangle that follows from it.
        width = height = 0;
    }
}

Affine2 Translate(Vec2 t) { return Affine2::Trs(t, 0, {1, 1}); }
Affine2 Scale(Vec2 s) { return Affine2::Trs({}, 0, s); }

}  // namespace

Camera::Camera() { CameraList().push_back(this); }

Camera::~Camera() { std::erase(CameraList(), this); }

// With several tagged cameras the one of lowest depth wins, then the smallest instance id.
// Inactive cameras are not considered, and without a current scene the result is null.
Camera* Camera::Main() {
    for (Camera* camera : AllCameras(Scene::Current()))
        if (camera->GetNode()->CompareTag(kMainCameraTag)) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras(const Scene* scene) {
    std::vector<Camera*> out;
    if (!scene) return out;
    for (Camera* camera : CameraList())
        if (camera->IsActiveAndEnabled() && camera->GetScene() == scene) out.push_back(camera);
    // Lowest depth first. The id settles equal depths, so the result does not depend on the order
    // of construction.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->m_Depth != b->m_Depth) return a->m_Depth < b->m_Depth;
        return a->InstanceId() < b->InstanceId();
    });
    return out;
}

// ---- view and target ---------------------------------------------------------------------------

int Camera::TargetWidth() const {
    if (m_targetTexture) return m_targetTexture->Width();
    int w = 0, h = 0;
    ScreenSize(w, h);
    return w;
}

int Camera::TargetHeight() const {
    if (m_targetTexture) return m_targetTexture->Height();
    int w = 0, h = 0;
    ScreenSize(w, h);
    return h;
}

RectF Camera::PixelRect() const {
    const float w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
    // m_Rect holds fractions of the target: {0.5, 0, 0.5, 1} on 1920 by 1080 gives {960, 0, 960,
    // 1080}. The result stays unrounded for the conversions; whole pixels are made where they are
    // needed.
    return {m_Rect.x * w, m_Rect.y * h, m_Rect.width * w, m_Rect.height * h};
}

int Camera::PixelWidth() const { return PixelRect().Rounded().width; }
int Camera::PixelHeight() const { return PixelRect().Rounded().height; }

float Camera::Aspect() const {
    const RectF p = PixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

// ---- conversions -------------------------------------------------------------------------------

Affine2 Camera::WorldToViewportAffine() const {
    const Node* node = GetNode();
    const Vec2 position = node ? node->Position().xy() : Vec2{};
    const float rotation = node ? node->Rotation() : 0;
    // A size of exactly zero would divide by zero below and leave a transform with no inverse.
    const float halfHeight = m_OrthographicSize != 0 ? m_OrthographicSize : 1e-6f;
    const float halfWidth = halfHeight * Aspect();
    // Read from right to left: move the camera to the origin, undo its rotation, scale the visible
    // half extents to 0.5, then shift the centre to (0.5, 0.5). With size 5 and aspect 2 the half
    // extents are 10 and 5, so for an unrotated camera at the origin world (10, 5) becomes (1, 1).
    return Translate({0.5f, 0.5f}) * Scale({0.5f / halfWidth, 0.5f / halfHeight}) *
           Affine2::Trs({}, -rotation, {1, 1}) * Translate({-position.x, -position.y});
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const float cameraZ = GetNode() ? GetNode()->Position().z : 0;
    const Vec2 v = WorldToViewportAffine().Apply(world.xy());
    // The z is the distance from the camera in world units, not scaled; ViewportToWorldPoint adds
    // the camera's z back.
    return {v.x, v.y, world.z - cameraZ};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const float cameraZ = GetNode() ? GetNode()->Position().z : 0;
    const Vec2 w = WorldToViewportAffine().Inverse().Apply(viewport.xy());
    return {w.x, w.y, cameraZ + viewport.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    const RectF p = PixelRect();
    return {p.x + viewport.x * p.width, p.y + viewport.y * p.height, viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    const RectF p = PixelRect();
    // An empty rectangle has no fractions to compute; the depth is still passed through.
    if (p.width <= 0 || p.height <= 0) return {0, 0, screen.z};
    return {(screen.x - p.x) / p.width, (screen.y - p.y) / p.height, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    // The near plane distance goes in as the screen z, so the ray starts at the camera's z plus
    // m_NearClipPlane.
    return {ScreenToWorldPoint({screen.x, screen.y, m_NearClipPlane}), {0, 0, 1}};
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    return {ViewportToWorldPoint({viewport.x, viewport.y, m_NearClipPlane}), {0, 0, 1}};
}

CameraView Camera::View() const {
    const RectF p = PixelRect();
    CameraView view;
    // The same mapping as WorldToScreenPoint for x and y, folded into one transform. It uses the
    // unrounded rectangle, while pixelRect below is rounded for clipping.
    view.worldToScreen = Translate({p.x, p.y}) * Scale({p.width, p.height}) * WorldToViewportAffine();
    view.pixelRect = p.Rounded();
    view.cullingMask = m_CullingMask;
    view.pass = WorldDrawable::CurrentPass();
    return view;
}

// ---- drawing -----------------------------------------------------------------------------------

void Camera::Render() {
    Renderer* renderer = Renderer::Current();
    if (!renderer || !GetNode()) return;
    Renderer::TargetScope scope(*renderer, m_targetTexture.get());
    const CameraView view = View();
    const RectI whole{0, 0, renderer->TargetWidth(), renderer->TargetHeight()};
    const RectI clip = RectI::Intersect(view.pixelRect, whole);
    // A camera over the whole target needs no clip (a scissor costs the software rasteriser).
    const bool clipped = !(clip == whole);
    if (clipped) renderer->PushClipRect(clip);
    // Clear is kept for the unclipped case; a camera on part of the target fills just its own
    // rectangle, leaving what others drew beside it. Replace overwrites those pixels instead of
    // blending with them.
    if (m_ClearFlags == CameraClearFlags::SolidColor) {
        if (!clipped) renderer->Clear(m_BackgroundColor);
        else
            renderer->FillRect({static_cast<float>(clip.x), static_cast<float>(clip.y),
                                static_cast<float>(clip.width), static_cast<float>(clip.height)},
                               m_BackgroundColor, BlendMode::Replace);
    }
    DrawWorld(*renderer, view);
    RunDrawers(*renderer);
    if (clipped) renderer->PopClipRect();
}

void Camera::DrawWorld(Renderer& renderer, const CameraView& view) {
    // Sort keys are read once per drawable, so comparisons need not go back to the nodes.
    struct Entry {
        int order;
        float z;
        uint64_t id;
        WorldDrawable* drawable;
    };
    static std::vector<Entry> entries;  // reused: the render step is not re-entrant per thread
    entries.clear();
    const Scene* scene = GetScene();
    for (WorldDrawable* d : WorldDrawable::All()) {
        if (!d->IsActiveAndEnabled() || d->GetScene() != scene) continue;
        // The layer number selects a bit: layer 3 is drawn if the mask contains 8.
        if (!(m_CullingMask & (1 << d->GetNode()->Layer()))) continue;
        entries.push_back({d->SortingOrder(), d->GetNode()->Position().z, d->InstanceId(), d});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther first
        // std::sort is not stable; without the id, drawables equal in order and z could swap
        // places between frames.
        return a.id < b.id;
    });
    // A drawer of this camera may render another camera: draw from a copy of the list.
    std::vector<WorldDrawable*>& list = m_drawScratch;
    // `entries` is shared by all cameras and a nested render refills it, so nothing may read it
    // once drawing starts.
    list.clear();
    for (const Entry& e : entries) list.push_back(e.drawable);
    for (WorldDrawable* d : list) d->Draw(renderer, view);
}

int Camera::AddDrawer(int order, Drawer drawer) {
    const int id = m_nextDrawerId++;
    // upper_bound puts a new drawer after those of equal order: adding order 0 to {0, 10} places
    // it between them.
    auto at = std::upper_bound(m_drawers.begin(), m_drawers.end(), order,
                               [](int o, const DrawerEntry& e) { return o < e.order; });
    m_drawers.insert(at, {id, order, std::move(drawer)});
    return id;
}

// Only empties the entry, so the indices of a running RunDrawers stay valid; the entry itself is
// erased at the end of that pass. An unknown id changes nothing.
void Camera::RemoveDrawer(int id) {
    for (auto& entry : m_drawers)
        if (entry.id == id) entry.draw = nullptr;
}

void Camera::RunDrawers(Renderer& renderer) {
    const size_t count = m_drawers.size();
    // The count taken beforehand keeps drawers that add drawers from prolonging the pass
    // endlessly. The second bound is for a list that shrinks meanwhile, as when a nested render of
    // this camera erases emptied entries.
    for (size_t i = 0; i < count && i < m_drawers.size(); ++i) {
        if (!m_drawers[i].draw) continue;
        Drawer draw = m_drawers[i].draw;  // a copy: the drawer may remove itself
        draw(renderer, *this);
    }
    std::erase_if(m_drawers, [](const DrawerEntry& e) { return !e.draw; });
}

}  // namespace qv
