#pragma once
// UISetting: the settings popup over home. The language list switches the whole game at once
// while it is open; the music slider turns the menu music up and down as it moves; the sound
// slider plays the click at its new loudness. OK keeps what was chosen (saved in
// "SystemSetting"); cancel puts back the language and both volumes as they were when it opened.

#include <string>
#include <vector>

#include "data/records/SystemSetting.h"
#include "platform/scene/Object.h"
#include "ui/UIPanel.h"

namespace qv {

class Button;
class Dropdown;
class Slider;

class UISetting : public UIPanel {
public:
    Ref<Button> btn_cancel;
    Ref<Button> btn_sure;
    Ref<Dropdown> dropdown;
    Ref<Slider> Music;
    Ref<Slider> Sound;
    /// The languages offered, in the order of the text tables.
    std::vector<std::string> lans;
    /// The list position last confirmed.
    int LaungeValue = 0;

    void Awake() override;
    void OnEnable() override;

    /// Makes the language at `index` current at once (a preview until OK).
    void LanguageChange(int index);
    /// Sets the playing music's loudness (a preview until OK).
    void OnMusicValueChanged(float value);
    /// Makes effects play at `value` and plays the click (a preview until OK).
    void OnSoundValueChanged(float value);
    /// Cancel: the language and the volumes go back to what they were.
    void ResetSetting();
    /// OK: the chosen language and volumes are kept and saved.
    void SaveSetting();

private:
    void Close();
    int IndexOf(const std::string& language) const;

    SystemSetting m_whenOpened;
    float m_lastClick = -1;
};

}  // namespace qv
