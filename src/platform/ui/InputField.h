#pragma once
// InputField: a line (or lines) of text the player types into.
//
// Pressing it starts editing: the platform is asked for text entry (the on-screen keyboard on a
// phone), a caret blinks at the end, and the typed text goes in at the caret. Backspace, Delete,
// Left, Right, Home and End edit and move the caret. Return submits a single-line field (and
// ends editing); Escape puts back the text editing began with and ends editing; pressing
// elsewhere ends editing too. Every change runs onValueChanged; the end of editing runs
// onEndEdit, a submit onSubmit first. The character limit counts code points (a Chinese
// character is one); typed characters the content type does not allow are left out.
//
// The text widget shows the text (with the caret while editing); the placeholder shows while
// the text is empty.

#include <string>

#include "platform/scene/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace qv {

class Graphic;
class Text;

class InputField : public Selectable, public IUpdateSelectedHandler, public IPointerClickHandler, public ISubmitHandler {
public:
    enum class ContentType : int { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3 };
    enum class LineType : int { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
    /// Seconds per half blink of the caret.
    static constexpr float kCaretBlinkSeconds = 0.53f;

    Ref<Text> m_TextComponent;
    Ref<Graphic> m_Placeholder;
    std::string m_Text;
    int m_CharacterLimit = 0;  ///< 0: none
    ContentType m_ContentType = ContentType::Standard;
    LineType m_LineType = LineType::SingleLine;
    bool m_ReadOnly = false;

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;

    const std::string& GetText() const { return m_Text; }
    /// Replaces the text (filtered and cut to the limit like typing; invalid UTF-8 is logged
    /// and repaired); runs onValueChanged when it changes.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool IsFocused() const { return m_focused; }
    /// Caret position in code points.
    int CaretPosition() const { return m_caret; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnUpdateSelected(BaseEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    /// What of `typed` may go in at the caret (filter and limit applied).
    std::string Accept(const std::string& typed) const;
    void Insert(const std::string& typed);
    void Erase(int from, int count);
    void Changed();
    void UpdateDisplay();
    int Length() const;

    bool m_focused = false;
    bool m_wasCanceled = false;
    int m_caret = 0;
    std::string m_original;
    float m_blinkStart = 0;
};

}  // namespace qv
