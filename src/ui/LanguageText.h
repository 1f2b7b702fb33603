#pragma once
// LanguageText: a text widget that shows the current language's text for its key, optionally
// in that language's font, and refreshes itself when the language changes
// (Global::Language_Switch).
//
//   label->SetKey("tip1");        // shows the text of "tip1"
//   label->SetText("Level_3");    // a key too: shows the building's name in the language
//   label->SetText("");           // clears the widget; the key "Level_3" is kept
//
// SetText and GetText stand in for the plain widget's: through a LanguageText they take and
// look up keys. Templates set the key in "m_Key" and "m_ChangeFont".

#include <string>

#include "core/hub/IMessage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace qv {

class LanguageText : public Text {
public:
    /// The localisation key.
    std::string m_Key;
    /// Also use the current language's font.
    bool m_ChangeFont = false;
    /// Raised after each language change, with the new language's name.
    UiEvent<const std::string&> Switch;

    const std::string& Key() const { return m_Key; }
    /// Sets the key and shows its text.
    void SetKey(std::string key);

    /// Looks the key up again, shows the result and returns it.
    const std::string& GetText();
    /// `value` is a key: shows its text ("" when the key is missing) and keeps it as the key.
    /// The empty value clears the widget and keeps the key it had.
    void SetText(const std::string& value);

    /// Language_Switch: shows the key's text in the new language, then raises Switch.
    void SwitchLanguage(IMessage& message);

    void Awake() override;
    void OnDestroy() override;

private:
    void ApplyLanguageFont();
};

}  // namespace qv
