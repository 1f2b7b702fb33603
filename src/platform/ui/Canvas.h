#pragma once
// Canvas: the root of a tree of widgets drawn over the screen.
//
// A root canvas (no canvas above it) covers the whole screen: its node is placed at the
// screen's centre and scaled by its CanvasScaler's factor, so its rectangle is the screen in
// canvas units and every world corner below it is in screen pixels (origin bottom-left). Keep a
// root canvas at the scene's roots or under unmoved, unscaled nodes. A canvas below another one
// is part of that one's tree.
//
// Root canvases are drawn and hit-tested by sorting order (higher in front), then by their place
// among the scene's roots (later in front); inside a canvas, later siblings are in front.
// A canvas creates the scene's EventSystem when it wakes, if there is none yet.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace qv {

class CanvasScaler;
class Node;
class RectTransform;
class Scene;

class Canvas : public Component {
public:
    int m_SortingOrder = 0;
    /// The event system hits this canvas's graphics.
    bool m_HitTested = true;
    /// The camera for converting between the world and this canvas (the interface camera);
    /// screen canvases are in screen pixels already.
    Ref<Node> m_WorldCamera;

    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    bool IsRootCanvas() const;
    /// Screen pixels per canvas unit (the scaler's, else 1).
    float ScaleFactor() const;
    /// The screen size in pixels (the application's; the reference size without one).
    static Vec2 ScreenSize();

    /// Active root canvases, back to front (drawing order).
    static std::vector<Canvas*> RootCanvases(const Scene& scene);
    /// Applies every layout group and size fitter of the scene now (they run by themselves
    /// after the frame's late updates and before hit testing).
    static void ForceUpdateCanvases(Scene& scene);

    void Awake() override;

private:
    friend class RectTransform;
    mutable Ref<CanvasScaler> m_scaler;  ///< remembered; looked up again while there is none
    /// Puts the canvas's own node over the whole screen.
    void PlaceRoot(const RectTransform& rt) const;
};

}  // namespace qv
