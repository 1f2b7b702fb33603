#pragma once
// UIAdvert: a welcome notice; its "next" button leads to the gender question.

#include "ui/UIPanel.h"

namespace qv {

class UIAdvert : public UIPanel {
public:
    void Awake() override;
};

}  // namespace qv
