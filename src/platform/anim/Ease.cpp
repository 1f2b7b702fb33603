/*
 * Computes eased progress with one short polynomial per curve, after clamping the input; only the
 * two back curves leave 0..1 on the way.
 */
#include "platform/anim/Ease.h"

#include <algorithm>

namespace qv {

namespace {
constexpr float kBackOvershoot = 1.70158f;
}

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::OutBack: {
            // u runs from -1 to 0; t = 0.5 gives 1 + 0.25 * 0.35079, about 1.088.
            const float u = t - 1;
            return 1 + u * u * ((kBackOvershoot + 1) * u + kBackOvershoot);
        }
        case Ease::InBack: return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    }
    return t;
}

}  // namespace qv
