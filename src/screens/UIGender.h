#pragma once
// UIGender: the first-run question "boy or girl?". The choice goes into the current player
// record (saved later, with the age) and the age question follows.

#include "data/records/UserData.h"
#include "ui/UIPanel.h"

namespace qv {

class UIGender : public UIPanel {
public:
    void Awake() override;
    void ChooseGender(Gender gender);
};

}  // namespace qv
