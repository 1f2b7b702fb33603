#pragma once
// Define: the collision tag names the scene templates carry (their meaning in contacts belongs
// to the block code), and the switch for the other advert unit.

#include <string>

#include "core/hub/NameTable.h"

namespace qv {

struct Define {
    static QV_NAME_CONSTINIT inline const std::string Tag_Collider_Area{"Area"};
    static QV_NAME_CONSTINIT inline const std::string Tag_Collider_Drop{"Drop"};
    static QV_NAME_CONSTINIT inline const std::string Tag_Collider_Block{"Block"};
    static QV_NAME_CONSTINIT inline const std::string Tag_Collider_Wall{"Wall"};
    static QV_NAME_CONSTINIT inline const std::string Tag_Collider_Ground{"Ground"};
    static QV_NAME_CONSTINIT inline const std::string Tag_Collider_Ruler{"Ruler"};
    static QV_NAME_CONSTINIT inline const std::string Tag_Collider_Direction{"Direction"};
    static QV_NAME_CONSTINIT inline const std::string Tag_Collider_Build{"Build"};
    /// The templates say "Move", not "MoveBlock".
    static QV_NAME_CONSTINIT inline const std::string Tag_Collider_MoveBlock{"Move"};

    /// Whether the other advert unit is shown; nothing sets it.
    static inline bool ShowOtherAD = false;
};

}  // namespace qv
