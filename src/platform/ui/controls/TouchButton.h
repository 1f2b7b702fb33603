#pragma once
// TouchButton: a press-state button for scenes that want more than a click. It walks through
// Off -> ButtonDown -> ButtonPressed (every frame while held) -> ButtonUp -> Off, raises
// ButtonDown, ButtonPressed and ButtonReleased on the way, and dresses its node for the state:
// opacity through the node's CanvasGroup, sprite and colour through its image, booleans of an
// animator. Delays before the down and release events follow the scaled clock (skipped while
// the time scale is 0); a press within BufferDuration of the last one is ignored.
//
// Derived controls (Switch, Checkbox) hook SelfDown, SelfReleased and SelfPressed.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiEvent.h"

namespace qv {

class Animator;
class CanvasGroup;
class Selectable;
class UiImage;

class TouchButton : public Component,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerEnterHandler,
                    public IPointerExitHandler,
                    public ISubmitHandler {
public:
    enum class ButtonStates : int { Off = 0, ButtonDown = 1, ButtonPressed = 2, ButtonUp = 3, Disabled = 4 };

    // ---- settings -----------------------------------------------------------------------------
    bool Enable = true;
    std::string DisabledSprite, PressedSprite, HighlightedSprite;  ///< empty: none
    bool DisabledChangeColor = false, PressedChangeColor = false, HighlightedChangeColor = false;
    Color DisabledColor{1, 1, 1, 1}, PressedColor{1, 1, 1, 1}, HighlightedColor{1, 1, 1, 1};
    float PressedOpacity = 1, IdleOpacity = 1, DisabledOpacity = 1;
    float PressedFirstTimeDelay = 0, ReleasedDelay = 0, BufferDuration = 0;  ///< seconds
    Ref<Animator> m_Animator;  ///< replaces the animator of the node itself when set
    std::string IdleAnimationParameterName = "Idle";
    std::string DisabledAnimationParameterName = "Disabled";
    std::string PressedAnimationParameterName = "Pressed";

    UiEvent<> ButtonDown, ButtonReleased, ButtonPressed;

    // ---- state --------------------------------------------------------------------------------
    ButtonStates CurrentState() const { return m_state; }
    /// In Off the initial sprite and colour come back each frame; sprite toggles turn it off.
    bool ReturnToInitialSpriteAutomatically = true;
    /// Class-wide: while false, the pointer entering and leaving act as press and release.
    static bool& MouseMode();

    void DisableButton();
    void EnableButton();
    void ChangeInitialSprite(const std::string& sprite);
    void ChangeInitialColor(Color color);
    /// The animator the states drive (the setting, else the node's own), or null.
    Animator* ButtonAnimator() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

protected:
    virtual void SelfDown() {}
    virtual void SelfReleased() {}
    virtual void SelfPressed() {}
    virtual Animator* GetSelfAnimator() const;

private:
    void Down();
    void Up();
    void Reset();
    /// Runs `action` after `delay` seconds of scaled time, or now when there is no delay or the
    /// clock stands still.
    void AfterDelay(const char* name, float delay, std::function<void()> action);
    void Dress(const std::string& sprite, bool changeColor, Color color);
    void SetAnimatorBool(const std::string& name, bool value);

    ButtonStates m_state = ButtonStates::Off;
    Ref<Selectable> m_selectable;
    Ref<UiImage> m_image;
    Ref<CanvasGroup> m_group;
    std::string m_initialSprite;
    Color m_initialColor{1, 1, 1, 1};
    float m_initialOpacity = 1;
    float m_lastClick = -1e9f;
};

}  // namespace qv
