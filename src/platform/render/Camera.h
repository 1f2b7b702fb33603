#pragma once
// Camera: an orthographic view of the world from its node, drawn into a rectangle of the screen
// or of a render texture.
//
// The camera looks along +z from its node's position; its node's rotation about z turns the
// view. The orthographic size is half the visible height in world units: at 9.6 on a
// 1920-pixel-high screen one unit is 100 pixels. The visible width follows from the aspect of
// the camera's pixel rectangle.
//
// Coordinate spaces (every pixel space has its origin at the bottom-left):
//   world     units of the scene
//   viewport  0..1 across the camera's rectangle; z is the distance in front of the camera
//   screen    pixels of the camera's target: the screen, or its target texture
//
// The render service draws every enabled camera once per frame: cameras with a target texture
// first, then the screen's, each group by ascending depth. Render() draws one camera now.
//
// Sections: view | target | conversions | drawing

#include <functional>
#include <memory>
#include <vector>

#include "platform/render/RenderTypes.h"
#include "platform/render/WorldDrawable.h"
#include "platform/scene/Component.h"

namespace qv {

class Renderer;
class RenderTexture;
class Scene;

enum class CameraClearFlags {
    SolidColor = 0,  ///< fills its rectangle with the background colour first
    Nothing = 1,     ///< draws over what is there
};

class Camera : public Component {
public:
    static constexpr float kDefaultOrthographicSize = 5.0f;
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera();
    ~Camera() override;

    /// The first active, enabled camera tagged "MainCamera" in the current scene, or null.
    static Camera* Main();
    /// The active, enabled cameras of `scene`, by ascending depth (ties in creation order).
    static std::vector<Camera*> AllCameras(const Scene* scene);

    // ---- view ---------------------------------------------------------------------------------
    float OrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size) { m_OrthographicSize = size; }
    float Depth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    /// Normalised rectangle of the target the camera draws into ((0, 0, 1, 1): all of it).
    RectF Rect() const { return m_Rect; }
    void SetRect(RectF rect) { m_Rect = rect; }
    Color BackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(Color color) { m_BackgroundColor = color; }
    /// Width over height of the pixel rectangle.
    float Aspect() const;

    // ---- target -------------------------------------------------------------------------------
    /// Null: the screen.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return m_targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { m_targetTexture = std::move(target); }
    /// Size of the target in pixels (the screen's, from the application, when no texture).
    int TargetWidth() const;
    int TargetHeight() const;
    /// The camera's rectangle in target pixels.
    RectF PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    // ---- conversions --------------------------------------------------------------------------
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    /// The ray through a screen point: from the near plane, along the view (+z).
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;
    /// World units to target pixels, as the drawables get it.
    CameraView View() const;

    // ---- drawing ------------------------------------------------------------------------------
    /// Draws the camera now into its target (clear, world drawables, drawers). Does nothing
    /// without a renderer. Safe outside the render step: the renderer's target is restored.
    void Render();
    /// Called after the world is drawn, clipped to the camera's rectangle, in ascending order.
    using Drawer = std::function<void(Renderer&, const Camera&)>;
    int AddDrawer(int order, Drawer drawer);
    void RemoveDrawer(int id);

    float m_OrthographicSize = kDefaultOrthographicSize;
    float m_Depth = 0;
    RectF m_Rect{0, 0, 1, 1};
    CameraClearFlags m_ClearFlags = CameraClearFlags::SolidColor;
    Color m_BackgroundColor = Color::FromBytes(0x7C, 0xC8, 0xF8);
    int m_CullingMask = -1;
    float m_NearClipPlane = 0.3f;
    float m_FarClipPlane = 1000.0f;

private:
    struct DrawerEntry {
        int id;
        int order;
        Drawer draw;
    };
    Affine2 WorldToViewportAffine() const;
    void DrawWorld(Renderer& renderer, const CameraView& view);
    void RunDrawers(Renderer& renderer);

    std::shared_ptr<RenderTexture> m_targetTexture;
    std::vector<DrawerEntry> m_drawers;
    int m_nextDrawerId = 1;
    std::vector<WorldDrawable*> m_drawScratch;
};

}  // namespace qv
