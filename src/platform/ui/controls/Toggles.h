#pragma once
// Toggles built on TouchButton: an on/off Switch and a Checkbox.
//
// Switch: Left is on (Check reads true), Right is off. Each press flips it, sets the animator
// trigger of the new side ("Left" or "Right"), raises SwitchOn when it turned on and SwitchOff
// when it turned off, and shows every sprite toggle below it (its knobs) on or off to match.
// SetCheck(value, false) shows a value without raising anything: how a screen shows a saved
// setting.
//
// Checkbox: the SpriteReplace on its node is its state; a press swaps it. Its animator is the
// one on its grandparent unless the setting names one.

#include <vector>

#include "platform/ui/controls/TouchButton.h"

namespace qv {

class SpriteReplace;

class Switch : public TouchButton {
public:
    enum class SwitchStates : int { Left = 0, Right = 1 };

    SwitchStates InitialState = SwitchStates::Left;
    UiEvent<> SwitchOn, SwitchOff;

    SwitchStates CurrentSwitchState() const { return m_switchState; }
    bool Check() const { return m_switchState == SwitchStates::Left; }
    /// A change acts as one press (raising its event when `notify`); the same value does nothing.
    void SetCheck(bool on, bool notify = true);
    const std::vector<Ref<SpriteReplace>>& Knobs() const { return m_knobs; }

    void Awake() override;
    void Start() override;

protected:
    void SelfDown() override;

private:
    void Flip(bool notify);
    void ShowKnobs();

    SwitchStates m_switchState = SwitchStates::Left;
    std::vector<Ref<SpriteReplace>> m_knobs;
};

class Checkbox : public TouchButton {
public:
    bool Check() const;
    void SetCheck(bool on);

    void Awake() override;

protected:
    void SelfDown() override;
    Animator* GetSelfAnimator() const override;

private:
    Ref<SpriteReplace> m_sprite;
};

}  // namespace qv
