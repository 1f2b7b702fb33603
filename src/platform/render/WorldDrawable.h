#pragma once
// WorldDrawable: a component a camera draws in the world (sprites, tile maps). Cameras draw the
// active, enabled ones of their scene whose layer is in their culling mask, in ascending
// sorting order, then farther (larger z) first, then in creation order.
//
// Every drawable is listed from construction to destruction, so a subclass needs no
// bookkeeping of its own in its steps.

#include <cstdint>
#include <vector>

#include "platform/render/RenderTypes.h"
#include "platform/scene/Component.h"

namespace qv {

class Renderer;

/// What a camera hands its drawables: where the world lands in the target.
struct CameraView {
    Affine2 worldToScreen;  ///< world units to target pixels (bottom-left origin)
    RectI pixelRect;        ///< the camera's part of the target
    int cullingMask = -1;   ///< layers drawn (bit n: layer n)
    uint64_t pass = 0;      ///< number of the render pass, for IsVisible
};

class WorldDrawable : public Component {
public:
    WorldDrawable();
    ~WorldDrawable() override;

    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    /// True when a camera drew it in the latest rendered frame.
    bool IsVisible() const;
    /// The world-space box it covers.
    virtual Bounds WorldBounds() const = 0;
    /// Draws itself for one camera.
    virtual void Draw(Renderer& renderer, const CameraView& view) = 0;

    /// Every drawable that exists, in no particular order.
    static const std::vector<WorldDrawable*>& All();
    /// Number of the latest render pass (the render service counts them).
    static uint64_t CurrentPass();
    static void BeginPass();

    int m_SortingOrder = 0;

protected:
    void MarkDrawn(const CameraView& view) { m_drawnPass = view.pass; }

private:
    size_t m_listIndex = 0;
    uint64_t m_drawnPass = 0;
};

}  // namespace qv
