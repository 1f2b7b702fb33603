#pragma once
// Easing curves for tweens: progress 0..1 in, eased progress out (0 at 0, 1 at 1).

namespace qv {

enum class Ease : int {
    Linear = 0,
    InQuad = 1,
    OutQuad = 2,
    InOutQuad = 3,
    OutBack = 4,  ///< overshoots past 1 before settling (pop-ups)
    InBack = 5,
};

/// Eased value of `t`, which is clamped to 0..1 first.
float Evaluate(Ease ease, float t);

}  // namespace qv
