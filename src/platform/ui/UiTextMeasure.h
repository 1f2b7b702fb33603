#pragma once
// The text measurer of the interface: how large a text is once laid out, for preferred sizes
// (a content size fitter on a label). The render layer installs it with its fonts; until then
// nothing can be measured.

#include <functional>
#include <optional>

#include "platform/scene/Math.h"
#include "platform/ui/UiDrawContext.h"

namespace qv {

/// Size in the units of `text.pixelSize` of the laid-out text; lines wrap at `maxWidth` when
/// it is above 0 (the corners of `text` are ignored).
using UiTextMeasurer = std::function<Vec2(const UiTextDraw& text, float maxWidth)>;

/// Installs the measurer (an empty function removes it).
void SetUiTextMeasurer(UiTextMeasurer measurer);
/// The measured size; nothing when no measurer is installed.
std::optional<Vec2> MeasureUiText(const UiTextDraw& text, float maxWidth);

}  // namespace qv
