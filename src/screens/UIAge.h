#pragma once
// UIAge: the first-run question "how old are you?", three animated figures whose buttons ride
// on them. The choice completes the player record, which is saved, and home follows.

#include "data/records/UserData.h"
#include "ui/UIPanel.h"

namespace qv {

class UIAge : public UIPanel {
public:
    void Awake() override;
    void ChooseAge(Age age);
};

}  // namespace qv
