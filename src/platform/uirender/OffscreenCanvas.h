#pragma once
// OffscreenCanvas: draws one canvas into a render texture instead of the screen, for pictures
// made of interface widgets (the share card). The part of the screen the canvas would cover,
// `screenArea` in screen pixels, is stretched over the whole texture; texts are laid out at the
// texture's own pixel size, so they stay crisp whatever the window's size.

#include "platform/ui/UiTypes.h"

namespace qv {

class Canvas;
class RenderTexture;

/// Fills `target` with `background` and draws `canvas` (active, with its layout brought up to
/// date first) over it. False (logged) without a renderer or when the target cannot be made.
bool DrawCanvasInto(Canvas& canvas, const Rect& screenArea, RenderTexture& target, Color background = {0, 0, 0, 0});

}  // namespace qv
