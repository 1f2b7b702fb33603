#pragma once
// RectMask2D: children are drawn and hit only inside this node's screen rectangle (the
// viewport of a scroll view). Nested masks intersect.

#include "platform/scene/Component.h"

namespace qv {

class RectMask2D : public Component {
public:
    void Awake() override;
};

}  // namespace qv
