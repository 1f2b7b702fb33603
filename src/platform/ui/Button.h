#pragma once
// Button: runs its click callbacks when released over itself after being pressed on itself,
// while interactable. It shrinks to m_PressScale (95 %) while pressed and springs back when
// let go (unscaled time, so it works with the game paused). Return while selected clicks too.

#include "platform/scene/Math.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace qv {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    float m_PressScale = 0.95f;

    UiEvent<> onClick;

    /// Raised for every button's click before its own callbacks: where the sound module plays
    /// the press sound that every button makes.
    static UiEvent<Button&>& AnyClicked();

    /// Runs the click callbacks as a press would (when interactable).
    void Press();

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void OnDisable() override;
    void LateUpdate() override;

    /// The scale factor applied now (1 at rest).
    float CurrentPressFactor() const { return m_factor; }

private:
    void WriteScale();
    float m_factor = 1;
    float m_speed = 0;
    Vec3 m_restScale{1, 1, 1};
    Vec3 m_written{1, 1, 1};
    bool m_scaled = false;  ///< the node's scale is ours to restore
};

}  // namespace qv
