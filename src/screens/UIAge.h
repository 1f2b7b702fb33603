#pragma once
// UIAge: the first-run question "how old are you?", three animated figures whose buttons ride
// on them. The choice completes the player record, which is saved, and home follows.

#include "data/records/UserData.h"
#include "screens/NodePaths.h"
#include "ui/UIPanel.h"

namespace qv {

class UIAge : public UIPanel {
public:
    /// The nodes this screen looks up in its template ("UIAge").
    static constexpr NodePath kNodePaths[] = {
        {"btn_age0/BoneFollower/btn", NodeNeed::Button},
        {"btn_age1/BoneFollower/btn", NodeNeed::Button},
        {"btn_age2/BoneFollower/btn", NodeNeed::Button},
    };

    void Awake() override;
    void ChooseAge(Age age);
};

}  // namespace qv
