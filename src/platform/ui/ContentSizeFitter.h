#pragma once
// ContentSizeFitter: sizes its rectangle to what the layout group on the same node needs
// (a scrolling list's content grows with its rows), or, without one, to what its Text needs.
// Each axis is left alone or fitted.

#include "platform/scene/Component.h"

namespace qv {

class ContentSizeFitter : public Component {
public:
    enum class FitMode : int { Unconstrained = 0, PreferredSize = 1 };

    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;

    /// Fits now (the layout pass calls it).
    void Fit();
};

}  // namespace qv
