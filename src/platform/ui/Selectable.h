#pragma once
// Selectable: the base of widgets a player presses — buttons, sliders, drop-downs, text fields.
//
// It follows the pointer (hovered, pressed) and the selection, and tints its target graphic
// (by default the graphic on its own node) for the state it is in: normal, highlighted
// (hovered), pressed (pressed with the pointer still over it), selected, disabled. A widget is
// interactable when its own flag is set and every canvas group above lets it be; a widget that
// is not interactable takes no press and shows the disabled tint.

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/EventHandlers.h"

namespace qv {

class Graphic;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition : int { None = 0, ColorTint = 1 };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    bool m_Interactable = true;
    Ref<Graphic> m_TargetGraphic;
    Transition m_Transition = Transition::ColorTint;
    Color m_NormalColor{1, 1, 1, 1};
    Color m_HighlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color m_PressedColor{0.78f, 0.78f, 0.78f, 1};
    Color m_SelectedColor{0.96f, 0.96f, 0.96f, 1};
    Color m_DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool on);
    /// Its own flag, its canvas groups, and enabled on an active node.
    bool IsInteractable() const;
    Graphic* TargetGraphic() const;
    State CurrentState() const;
    /// Pressed with the pointer still over it.
    bool IsPressed() const { return m_pointerDown && m_pointerInside; }
    bool IsHovered() const { return m_pointerInside; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

    void Awake() override;
    /// Shows the state's tint at once, so a widget that appears is drawn right on its first frame.
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    /// Applies the tint of the current state (each late update does).
    void ApplyTransition();
    bool m_pointerDown = false;
    bool m_pointerInside = false;
    bool m_selected = false;
};

}  // namespace qv
