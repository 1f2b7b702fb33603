/*
 * Wires the three age buttons to one handler, which ends the first-run questions: it sets the age
 * in the current player record, opens home, saves the record and reports the score.
 */
#include "screens/UIAge.h"

#include <string>

#include "data/SaveLoadManager.h"
#include "platform/sdk/Analytics.h"
#include "screens/CurrentPlayer.h"
#include "screens/ProfileScores.h"
#include "screens/ScreenButtons.h"

namespace qv {

void UIAge::Awake() {
    const Age ages[] = {Age::Age0_2, Age::Age3_5, Age::Age6};
    for (int i = 0; i < 3; ++i) {
        const Age age = ages[i];
        // The index picks both node and age, so the array order must match the template: btn_age1
        // means Age3_5. The lambda copies `age`, which is gone by the time of a press.
        WireButton(GetNode(), "UIAge", "btn_age" + std::to_string(i) + "/BoneFollower/btn",
                   [this, age] { ChooseAge(age); });
    }
    // Back to the gender question: the choice there is only kept once an age is chosen.
    WireButton(GetNode(), "UIAge", "btn_back", [this] { OpenPanel("UIGender", "UIGender", true); });
}

void UIAge::ChooseAge(Age age) {
    UserData& user = CurrentPlayer("UIAge.ChooseAge");
    user.age = age;
    OpenPanel("UIHome", "UIHome", true);
    // A failed save is only logged: the age stays in memory and the event below still goes out.
    try {
        SaveLoadManager::Save(user, UserData::File, SaveLoadManager::kFolder);
    } catch (const SaveDataError& e) {
        Log::Error(std::string("UIAge.ChooseAge: the player could not be saved: ") + e.what());
    }
    Analytics::ProgressionEvent(ProgressionStatus::Start, "user_age", AgeScore(age));
}

}  // namespace qv
