/*
 * Wires the notice's single button once the panel wakes.
 */
#include "screens/UIAdvert.h"

#include "screens/ScreenButtons.h"

namespace qv {

void UIAdvert::Awake() {
    WireButton(GetNode(), "UIAdvert", "btn_next", [this] { OpenPanel("UIGender", "UIGender", true); });
}

}  // namespace qv
