#include "game/blocks/BlockLanding.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"

namespace qv {

namespace {

/// Impacts from a gentle set-down (a block let go just above the tower) to a drop from high up.
constexpr float kSoftSpeed = 1.0f;
constexpr float kHardSpeed = 10.0f;

float Hardness(float speed) {
    if (!std::isfinite(speed)) return 0;
    return std::clamp((std::fabs(speed) - kSoftSpeed) / (kHardSpeed - kSoftSpeed), 0.0f, 1.0f);
}

}  // namespace

float LandingVolume(float speed) { return 0.3f + 0.7f * Hardness(speed); }

float LandingSquashDepth(float speed) { return 0.05f + 0.09f * Hardness(speed); }

void LandingSquash::SetPictures(std::vector<SpriteRenderer*> pictures) {
    m_pictures.clear();
    for (SpriteRenderer* picture : pictures)
        if (picture) m_pictures.emplace_back(picture);
}

void LandingSquash::Play(float depth) {
    SpriteRenderer* body = m_pictures.empty() ? nullptr : m_pictures.front().Get();
    if (!body || depth <= 0) return;
    body->ClearDrawTransform();
    // The bottom of the block as drawn now, kept beside the node so it follows the body.
    const Bounds bounds = body->WorldBounds();
    const Vec3 at = GetNode()->Position();
    m_pivotOffset = {bounds.center.x - at.x, bounds.Min().y - at.y};
    m_depth = depth;
    m_elapsed = 0;
    m_playing = true;
}

void LandingSquash::LateUpdate() {
    if (!m_playing) return;
    m_elapsed += Time::unscaledDeltaTime();
    const float u = m_elapsed / kSeconds;
    if (u >= 1) {
        Finish();
        return;
    }
    // Down into the squash, then a smaller stretch past the rest shape, then still: the peak
    // squash is about `depth`.
    constexpr float kTwoPi = 6.2831853f;
    Apply(m_depth * 1.3f * std::sin(kTwoPi * u) * (1 - u));
}

void LandingSquash::Apply(float squash) {
    const Vec2 pivot = GetNode()->Position().xy() + m_pivotOffset;
    const Affine2 about = Affine2::Trs(pivot, 0, {1 + 0.5f * squash, 1 - squash}) * Affine2::Trs(pivot * -1.0f, 0, {1, 1});
    for (const auto& picture : m_pictures)
        if (SpriteRenderer* sprite = picture.Get()) sprite->SetDrawTransform(about);
}

void LandingSquash::Finish() {
    m_playing = false;
    for (const auto& picture : m_pictures)
        if (SpriteRenderer* sprite = picture.Get()) sprite->ClearDrawTransform();
}

void LandingSquash::OnDisable() {
    // Picked up, removed or reset mid-squash: the pictures are whole again.
    if (m_playing) Finish();
}

}  // namespace qv
