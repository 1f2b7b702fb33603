#pragma once
// Drawing the interface: the render layer calls DrawCanvases once a frame (after the world's
// cameras) with its UiDrawContext. Root canvases are drawn by sorting order; inside each, nodes
// depth first (a parent before its children, siblings in order). Canvas groups multiply the
// alpha below them, RectMask2D clips what is below it, and graphics wholly outside the clip
// are skipped.

namespace qv {

class Canvas;
class Scene;
class UiDrawContext;

/// Runs the layout pass, then draws every active root canvas of the scene, back to front.
void DrawCanvases(Scene& scene, UiDrawContext& context);
/// Draws one canvas (its layout already up to date).
void DrawCanvas(Canvas& canvas, UiDrawContext& context);

}  // namespace qv
