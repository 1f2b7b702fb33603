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
inline float Evaluate(Ease ease, float t) {
    constexpr float kBackOvershoot = 1.70158f;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + u * u * ((kBackOvershoot + 1) * u + kBackOvershoot);
        }
        case Ease::InBack: return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    }
    return t;
}

}  // namespace qv
