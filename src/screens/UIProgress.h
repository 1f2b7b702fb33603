#pragma once
// UIProgress: a small continue / restart dialog over the home screen (template "UIProgress").
// Both answers close it and the home screen and bring the game panel back. No screen opens it
// yet; it is registered so a PanelMsg can name it.

#include "ui/UIPanel.h"

namespace qv {

class UIProgress : public UIPanel {
public:
    void Awake() override;
    void OnEnable() override;

    /// Continue (btn_sure) and restart (btn_cancel) lead to the same place.
    void OnAnswer();
};

}  // namespace qv
