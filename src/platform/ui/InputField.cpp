/*
 * Keeps an editable text and its caret. Activation saves the text and turns text input on;
 * OnUpdateSelected then feeds keyboard events to Insert and Erase, which report through Changed;
 * deactivation puts the saved text back after a cancel and runs onEndEdit. Typed and assigned text
 * both pass through Accept. The caret counts code points while m_Text holds bytes, so edits
 * convert positions first. UpdateDisplay clamps the caret and passes the state on to the widgets.
 */
#include "platform/ui/InputField.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/input/Input.h"
#include "platform/input/Utf8.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace qv {

namespace {
bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
}  // namespace

int InputField::Length() const { return static_cast<int>(utf8::CodePointCount(m_Text)); }

std::string InputField::Accept(const std::string& typed) const {
    std::string out;
    int length = Length();
    int at = m_caret;  // where the next character would go (number rules look at it)
    // Starts from the text already there and is updated in the loop, so a second point is refused
    // wherever the first came from: "1.2.3" becomes "1.23".
    bool hasPoint = m_Text.find('.') != std::string::npos;
    utf8::ForEachCodePoint(typed, [&](char32_t c, std::string_view bytes) {
        // This return leaves out one code point only; the walk over the rest goes on.
        if (m_CharacterLimit > 0 && length >= m_CharacterLimit) return;
        bool ok = true;
        switch (m_ContentType) {
            case ContentType::Standard:
                ok = c >= 0x20 || (c == U'\n' && m_LineType == LineType::MultiLineNewline) || c == U'\t';
                break;
            case ContentType::IntegerNumber: ok = IsAsciiDigit(c) || (c == U'-' && at == 0); break;
            case ContentType::DecimalNumber:
                ok = IsAsciiDigit(c) || (c == U'-' && at == 0) || (c == U'.' && !hasPoint);
                if (c == U'.') hasPoint = true;
                break;
            case ContentType::Alphanumeric: ok = IsAsciiDigit(c) || IsAsciiLetter(c); break;
        }
        if (c == 0x7F) ok = false;
        if (!ok) return;
        out.append(bytes);
        ++length;
        // Only accepted characters move the position, so in "a-5" typed into an empty number field
        // the minus still counts as first and "-5" goes in.
        ++at;
    });
    return out;
}

void InputField::SetText(const std::string& text) {
    const std::string before = m_Text;
    SetTextWithoutNotify(text);
    // Compares the filtered result, so a text that filters down to the current one runs no event.
    if (m_Text != before) onValueChanged.Invoke(m_Text);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    std::string valid = text;
    if (!utf8::IsValid(text)) {
        Log::Warning("InputField '" + GetNode()->Path() + "': text is not valid UTF-8; repaired");
        valid = utf8::Sanitize(text);
    }
    // Accept reads m_Text and m_caret, so both are reset first. Otherwise the old text would use
    // up the character limit and its point would block a new one.
    m_Text.clear();
    m_caret = 0;
    m_Text = Accept(valid);
    m_caret = Length();
    UpdateDisplay();
}

void InputField::Insert(const std::string& typed) {
    const std::string accepted = Accept(typed);
    if (accepted.empty()) return;
    // Turns the caret into bytes: after a single three-byte character, caret 1 is offset 3.
    m_Text.insert(utf8::ByteOffset(m_Text, static_cast<size_t>(m_caret)), accepted);
    m_caret += static_cast<int>(utf8::CodePointCount(accepted));
    Changed();
}

void InputField::Erase(int from, int count) {
    // Delete with the caret at the end arrives here with from equal to Length() and changes
    // nothing, so no event runs.
    if (from < 0 || count <= 0 || from >= Length()) return;
    const size_t begin = utf8::ByteOffset(m_Text, static_cast<size_t>(from));
    const size_t end = utf8::ByteOffset(m_Text, static_cast<size_t>(from + count));
    m_Text.erase(begin, end - begin);
    Changed();
}

void InputField::Changed() {
    // Restarting the blink keeps the caret visible right after an edit.
    m_blinkStart = Time::unscaledTime();
    UpdateDisplay();
    onValueChanged.Invoke(m_Text);
}

void InputField::ActivateInputField() {
    // Pointer down, click and submit all lead here. The focus check stops a repeat from
    // overwriting m_original in the middle of an edit.
    if (m_focused || !IsInteractable() || m_ReadOnly) return;
    m_focused = true;
    m_wasCanceled = false;
    m_original = m_Text;
    m_caret = Length();
    m_blinkStart = Time::unscaledTime();
    if (Scene* scene = GetScene())
        if (Input* input = Input::Of(*scene)) input->SetTextInputActive(true);
    UpdateDisplay();
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared before any listener runs, so a nested call from onValueChanged returns at once and
    // does not end the same edit twice.
    m_focused = false;
    if (m_wasCanceled) {
        const bool changed = m_Text != m_original;
        m_Text = m_original;
        m_caret = Length();
        if (changed) onValueChanged.Invoke(m_Text);
    }
    if (Scene* scene = GetScene())
        if (Input* input = Input::Of(*scene)) input->SetTextInputActive(false);
    UpdateDisplay();
    onEndEdit.Invoke(m_Text);
}

void InputField::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);  // selects this field
    ActivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSubmit(BaseEventData&) { ActivateInputField(); }

void InputField::OnDeselect(BaseEventData& data) {
    Selectable::OnDeselect(data);
    DeactivateInputField();
}

void InputField::OnDisable() {
    // Disabling a field during an edit still turns text input off and runs onEndEdit.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnUpdateSelected(BaseEventData& data) {
    if (!m_focused) return;
    Scene* scene = GetScene();
    Input* input = scene ? Input::Of(*scene) : nullptr;
    if (!input) return;
    for (const KeyboardEvent& k : input->KeyboardEvents()) {
        // Return, Escape or a listener may end editing partway through the events; those left over
        // are then not applied.
        if (!m_focused) break;
        if (!k.text.empty()) {
            if (!m_ReadOnly) Insert(k.text);
            // An event that carries text counts as typing, and its key is not looked at.
            continue;
        }
        switch (k.key) {
            case Key::Backspace:
                if (m_caret > 0) {
                    // Steps back first so that Erase removes the character before the old caret:
                    // from caret 3 it erases index 2.
                    --m_caret;
                    Erase(m_caret, 1);
                }
                break;
            case Key::Delete: Erase(m_caret, 1); break;
            case Key::Left: m_caret = std::max(0, m_caret - 1); break;
            case Key::Right: m_caret = std::min(Length(), m_caret + 1); break;
            case Key::Home: m_caret = 0; break;
            case Key::End: m_caret = Length(); break;
            case Key::Return:
                if (m_LineType == LineType::MultiLineNewline) {
                    Insert("\n");
                } else {
                    onSubmit.Invoke(m_Text);
                    DeactivateInputField();
                }
                break;
            case Key::Escape:
                // Must be set before the call below, which reads it to decide whether to restore
                // m_original.
                m_wasCanceled = true;
                DeactivateInputField();
                break;
            default: break;
        }
        m_blinkStart = Time::unscaledTime();
    }
    data.Use();  // the keys were the field's: no submit or cancel follows
    UpdateDisplay();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    UpdateDisplay();
}

void InputField::UpdateDisplay() {
    // m_Text is public and may have been shortened directly, so the caret is brought back into
    // range before it is used.
    m_caret = std::clamp(m_caret, 0, Length());
    if (Text* text = m_TextComponent.Get()) {
        text->SetText(m_Text);
        const float since = Time::unscaledTime() - m_blinkStart;
        // The caret shows in even half blinks: 0.4 s after the start the quotient truncates to 0
        // and it is on, at 0.6 s to 1 and it is off.
        const bool caretOn = m_focused && static_cast<int>(since / kCaretBlinkSeconds) % 2 == 0;
        text->SetCaret(caretOn ? m_caret : -1);
    }
    if (Graphic* placeholder = m_Placeholder.Get()) placeholder->SetEnabled(m_Text.empty());
}

}  // namespace qv
