#pragma once
// UIProgress: a small continue / restart dialog over the home screen (template "UIProgress").
// Both answers close it and the home screen and bring the game panel back. No screen opens it
// yet; it is registered so a PanelMsg can name it.

#include "screens/NodePaths.h"
#include "ui/UIPanel.h"

namespace qv {

class UIProgress : public UIPanel {
public:
    /// The nodes this screen looks up in its template ("UIProgress").
    static constexpr NodePath kNodePaths[] = {
        {"btn_sure", NodeNeed::Button},
        {"btn_cancel", NodeNeed::Button},
    };

    void Awake() override;
    void OnEnable() override;

    /// Continue (btn_sure) and restart (btn_cancel) lead to the same place.
    void OnAnswer();
};

}  // namespace qv
