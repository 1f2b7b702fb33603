#pragma once
// Hit testing of interface graphics at a screen point, front to back.
//
// Root canvases by sorting order (higher first), then by their place among the scene's roots
// (later first); inside a canvas, later in drawing order first (a later sibling, or a child,
// is in front). A graphic is hit when it is an active raycast target, its rectangle holds the
// point, every RectMask2D above it holds the point, its canvas groups block raycasts, and its
// own filter and the IRaycastFilter components on its node accept the point. Inactive nodes are
// never hit.

#include <vector>

#include "platform/scene/Math.h"

namespace qv {

class Canvas;
class Graphic;
class Node;
class Scene;

struct UiHit {
    Graphic* graphic = nullptr;
    Node* node = nullptr;
    Canvas* canvas = nullptr;  ///< the root canvas
};

/// Every graphic at `screenPoint`, the frontmost first.
std::vector<UiHit> RaycastUi(const Scene& scene, Vec2 screenPoint);

}  // namespace qv
