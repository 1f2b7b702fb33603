#pragma once
// Popup: a window opened and closed by its animator (found on its node when it starts): Open
// sets the trigger "Open", Close the trigger "Close", and the boolean "Closed" follows every
// frame. The fader settings are kept for scenes that carry them; the panel mask dims here.

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qv {

class Animator;

class Popup : public Component {
public:
    bool CurrentlyOpen = false;
    float FaderOpenDuration = 0.2f;
    float FaderCloseDuration = 0.2f;
    float FaderOpacity = 0.8f;

    void Open();
    void Close();

    void Start() override;
    void Update() override;

private:
    void Trigger(const char* name);
    Ref<Animator> m_animator;
};

}  // namespace qv
