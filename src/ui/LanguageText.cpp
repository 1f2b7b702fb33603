/*
 * Turns localisation keys into shown text and repeats the lookup when the language changes.
 * SetKey, Awake and SwitchLanguage all go through SetText, which stores the key and puts the
 * looked-up text into m_Text. The listener registered in Awake is taken off again in OnDestroy.
 */
#include "ui/LanguageText.h"

#include <any>
#include <memory>
#include <string>

#include "core/hub/DelMessageDelivery.h"
#include "core/hub/Facade.h"
#include "core/hub/Global.h"
#include "data/LocalizationManager.h"
#include "data/ResourceManager.h"

namespace qv {

namespace {

// Registering and removing both build the handler here, so the two name the same object and
// method.
DelMessageDelivery SwitchHandler(LanguageText* text) {
    return DelMessageDelivery::Bind(text, &LanguageText::SwitchLanguage);
}

/// "a\nb" as written in the text tables becomes two lines.
std::string WithLineBreaks(std::string text) {
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
    return text;
}

}  // namespace

void LanguageText::Awake() {
    Text::Awake();
    Singleton<Facade>::Current().RegisterListener(Global::Language_Switch, SwitchHandler(this));
    // Widgets made after a language change show the current language from the start.
    if (!m_Key.empty()) SetText(m_Key);
}

void LanguageText::OnDestroy() {
    Singleton<Facade>::Current().RemoveListener(Global::Language_Switch, SwitchHandler(this));
    Text::OnDestroy();
}

void LanguageText::SetKey(std::string key) {
    m_Key = std::move(key);
    SetText(m_Key);
}

const std::string& LanguageText::GetText() {
    m_Text = WithLineBreaks(LocalizationManager::Current()[m_Key]);
    return m_Text;
}

void LanguageText::SetText(const std::string& value) {
    // Runs before the empty check, so clearing the widget also updates its font.
    if (m_ChangeFont) ApplyLanguageFont();
    if (value.empty()) {
        // The widget draws its text afresh every frame: clearing it is all a redraw needs.
        m_Text.clear();
        return;
    }
    m_Key = value;
    m_Text = WithLineBreaks(LocalizationManager::Current()[m_Key]);
}

void LanguageText::ApplyLanguageFont() {
    const std::any font = LocalizationManager::Current().GetFont();
    // The pointer form of any_cast gives null for another type, and the present font then stays.
    if (const auto* asset = std::any_cast<std::shared_ptr<FontAsset>>(&font))
        if (*asset && !(*asset)->name.empty()) SetFont((*asset)->name);
}

void LanguageText::SwitchLanguage(IMessage& message) {
    SetText(m_Key);
    if (Switch.ListenerCount() == 0) return;
    // Stays empty, and is passed on as such, when the body is neither a string nor a non-null
    // character pointer.
    std::string language;
    if (const auto* text = message.BodyAs<std::string>())
        language = *text;
    else if (const auto* chars = message.BodyAs<const char*>(); chars && *chars)
        language = *chars;
    Switch.Invoke(language);
}

}  // namespace qv
