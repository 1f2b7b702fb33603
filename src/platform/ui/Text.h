#pragma once
// Text: a UTF-8 string drawn in its rectangle with a font, size, colour, alignment, wrapping
// and overflow. The renderer lays the glyphs out (UiDrawContext::DrawText); '\n' breaks lines.
//
// Font sizes are canvas units at the 1080 x 1920 reference; the renderer gets them in screen
// pixels. Text that is not valid UTF-8 is logged once (per distinct text) and drawn with U+FFFD
// in place of each bad sequence.

#include <optional>
#include <string>

#include "platform/ui/Graphic.h"

namespace qv {

class Text : public Graphic {
public:
    enum class HorizontalOverflow : int { Wrap = 0, Overflow = 1 };
    enum class VerticalOverflow : int { Truncate = 0, Overflow = 1 };
    /// Navy, the colour of text on light backgrounds.
    static constexpr Color kDefaultColor{0x2B / 255.0f, 0x2D / 255.0f, 0x42 / 255.0f, 1};

    std::string m_Text;
    std::string m_Font;
    int m_FontSize = 48;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    HorizontalOverflow m_HorizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow m_VerticalOverflow = VerticalOverflow::Truncate;
    float m_LineSpacing = 1;

    Text() { m_Color = kDefaultColor; }

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    /// The text as drawn: the text itself, or its repaired copy when it is not valid UTF-8.
    const std::string& DisplayText() const;
    const std::string& Font() const { return m_Font; }
    void SetFont(std::string font) { m_Font = std::move(font); }
    int FontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    TextAnchor Alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor a) { m_Alignment = a; }

    /// Caret before this code point while a text field edits; -1 hides it.
    void SetCaret(int codePointIndex) { m_caret = codePointIndex; }
    int Caret() const { return m_caret; }

    /// What the renderer is handed for this text (screen pixels; alpha already applied).
    UiTextDraw MakeDraw(float groupAlpha) const;
    void Draw(UiDrawContext& context, float groupAlpha) override;
    /// Canvas units the text needs (wrapped at its rectangle's width when it wraps and
    /// `atCurrentWidth`); nothing when no text measurer is installed (UiTextMeasure.h).
    std::optional<Vec2> PreferredSize(bool atCurrentWidth = true) const;

private:
    mutable std::string m_checked;  ///< the text last checked
    mutable std::string m_repaired; ///< its repaired copy, when it was not valid
    mutable bool m_checkedValid = true;
    int m_caret = -1;
    /// Whole pixel sizes the text was last drawn at and last held for two drawings in a row.
    int m_lastPixelSize = 0;
    int m_steadyPixelSize = 0;
};

}  // namespace qv
