#pragma once
// UIGender: the first-run question "boy or girl?". The choice goes into the current player
// record (saved later, with the age) and the age question follows.

#include "data/records/UserData.h"
#include "screens/NodePaths.h"
#include "ui/UIPanel.h"

namespace qv {

class UIGender : public UIPanel {
public:
    /// The nodes this screen looks up in its template ("UIGender").
    static constexpr NodePath kNodePaths[] = {
        {"btn_boy", NodeNeed::Button},
        {"btn_girl", NodeNeed::Button},
    };

    void Awake() override;
    void ChooseGender(Gender gender);
};

}  // namespace qv
