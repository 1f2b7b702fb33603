#include "platform/ui/Text.h"

#include <cmath>

#include "platform/app/Log.h"
#include "platform/input/Utf8.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTextMeasure.h"

namespace qv {

const std::string& Text::DisplayText() const {
    if (m_Text != m_checked) {
        m_checked = m_Text;
        const size_t bad = utf8::FirstInvalid(m_Text);
        m_checkedValid = bad == std::string::npos;
        m_repaired.clear();
        if (!m_checkedValid) {
            m_repaired = utf8::Sanitize(m_Text);
            const std::string where = GetNode() ? GetNode()->Path() : std::string("?");
            Log::Warning("Text '" + where + "': not valid UTF-8 (bad byte at " + std::to_string(bad) +
                         "); showing U+FFFD in its place");
        }
    }
    return m_checkedValid ? m_Text : m_repaired;
}

UiTextDraw Text::MakeDraw(float groupAlpha) const {
    UiTextDraw d;
    d.text = DisplayText();
    d.font = m_Font;
    d.pixelSize = static_cast<float>(m_FontSize) * std::fabs(GetNode()->LossyScale().y);
    d.color = DrawColor();
    d.color.a *= groupAlpha;
    d.alignment = m_Alignment;
    d.wrap = m_HorizontalOverflow == HorizontalOverflow::Wrap;
    d.clipVertically = m_VerticalOverflow == VerticalOverflow::Truncate;
    d.lineSpacing = m_LineSpacing;
    d.caret = m_caret;
    if (const RectTransform* rt = GetRectTransform()) rt->GetWorldCorners(d.corners);
    return d;
}

std::optional<Vec2> Text::PreferredSize(bool atCurrentWidth) const {
    UiTextDraw d;
    d.text = DisplayText();
    d.font = m_Font;
    d.pixelSize = static_cast<float>(m_FontSize);
    d.alignment = m_Alignment;
    d.wrap = atCurrentWidth && m_HorizontalOverflow == HorizontalOverflow::Wrap;
    d.clipVertically = false;
    d.lineSpacing = m_LineSpacing;
    const RectTransform* rt = GetRectTransform();
    const float width = d.wrap && rt ? rt->GetRect().width : 0;
    return MeasureUiText(d, width);
}

void Text::Draw(UiDrawContext& context, float groupAlpha) {
    if (DisplayText().empty() && m_caret < 0) return;
    UiTextDraw d = MakeDraw(groupAlpha);
    // While the text's size changes from one drawing to the next (a dialog growing in), its
    // glyphs come from the size it last held still, scaled: every in-between size drawn afresh
    // would open the font at that size, draw each glyph and upload them, frame after frame.
    const int size = static_cast<int>(std::lround(d.pixelSize));
    if (size == m_lastPixelSize || m_steadyPixelSize == 0) m_steadyPixelSize = size;
    m_lastPixelSize = size;
    if (m_steadyPixelSize != size) d.glyphSize = static_cast<float>(m_steadyPixelSize);
    context.DrawText(d);
}

}  // namespace qv
