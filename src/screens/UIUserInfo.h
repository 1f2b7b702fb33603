#pragma once
// UIUserInfo: the player's card over home. It shows the gender picture and the age group, lets
// a grown-up edit the name (OK keeps it, saved in "User") and holds the child-lock switch.
// Turning the lock on is saved at once; turning it off, and editing the name, ask the parent
// gate first (a refused gate puts the switch back on).

#include "core/hub/IMessage.h"
#include "platform/scene/Object.h"
#include "ui/UIPanel.h"

namespace qv {

class Button;
class InputField;
class Node;
class Switch;
class Text;
class UiImage;

class UIUserInfo : public UIPanel {
public:
    /// Longest name, in characters (a Chinese character counts as one).
    static constexpr int kNameLimit = 12;

    Ref<Button> btn_cancel;
    Ref<Button> btn_sure;
    Ref<UiImage> gender;
    Ref<Text> age;
    Ref<InputField> name;
    Ref<Switch> lockSwitch;
    /// Covers the name field until a grown-up has passed the gate for this showing.
    Ref<Button> nameGate;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    /// Keeps the typed name when it differs from the saved one.
    void SaveSetting();
    /// Shows the age group in the current language.
    void SwitchLanguage(IMessage& message);

private:
    void ShowAge();
    void OpenNameForEditing();
    void SetChildLock(bool on);
    void Close();
};

}  // namespace qv
