/*
 * Wires both buttons to one handler that writes the choice into the player record before the age
 * panel opens, then reports it to analytics as a score taken from GenderScore.
 */
#include "screens/UIGender.h"

#include "platform/sdk/Analytics.h"
#include "screens/CurrentPlayer.h"
#include "screens/ProfileScores.h"
#include "screens/ScreenButtons.h"

namespace qv {

void UIGender::Awake() {
    WireButton(GetNode(), "UIGender", "btn_boy", [this] { ChooseGender(Gender::Boy); });
    WireButton(GetNode(), "UIGender", "btn_girl", [this] { ChooseGender(Gender::Girl); });
}

void UIGender::ChooseGender(Gender gender) {
    CurrentPlayer("UIGender.ChooseGender").gender = gender;
    OpenPanel("UIAge", "UIAge", true);
    Analytics::ProgressionEvent(ProgressionStatus::Start, "user_sex", GenderScore(gender));
}

}  // namespace qv
