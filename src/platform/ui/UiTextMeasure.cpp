/*
 * Keeps one replaceable measurer in a function-local static and forwards measuring to it,
 * answering with nothing while it is empty.
 */
#include "platform/ui/UiTextMeasure.h"

namespace qv {

namespace {
UiTextMeasurer& Installed() {
    static UiTextMeasurer measurer;
    return measurer;
}
}  // namespace

void SetUiTextMeasurer(UiTextMeasurer measurer) { Installed() = std::move(measurer); }

std::optional<Vec2> MeasureUiText(const UiTextDraw& text, float maxWidth) {
    if (!Installed()) return std::nullopt;
    return Installed()(text, maxWidth);
}

}  // namespace qv
