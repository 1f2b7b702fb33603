/*
 * Shows dust for landings from a fixed pool of sprites. Awake builds the pool, OnLanded turns a
 * BlockLanded message into a Puff call, and LateUpdate ages, moves and redraws the puffs through
 * Show until their time is up. m_playing must equal the number of puffs whose playing flag is set,
 * because LateUpdate does nothing at 0; Hide clears the flag but leaves the count to its caller.
 */
#include "game/field/LandingDust.h"

#include <algorithm>
#include <string>

#include "core/hub/DelMessageDelivery.h"
#include "core/hub/Facade.h"
#include "core/hub/GameField.h"
#include "core/hub/IMessage.h"
#include "core/hub/Singleton.h"
#include "game/blocks/BlockLanding.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace qv {

namespace {

/// In front of the placed blocks (10, their marks 11), behind a dragged copy (20).
constexpr int kSortingOrder = 12;
/// The puffs' cream, about as strong as a cloud's shadow.
constexpr Color kDust{1.0f, 0.97f, 0.9f, 1.0f};
constexpr float kStartAlpha = 0.9f;
/// Where the three puffs of a landing start, as shares of the block's half width, and which
/// way they drift.
constexpr float kSpread[LandingDust::kPuffsPerLanding] = {-0.8f, 0.0f, 0.8f};

}  // namespace

void LandingDust::Awake() {
    Scene* scene = GetScene();
    if (!scene) return;
    for (size_t i = 0; i < m_puffs.size(); ++i) {
        Node* node = scene->CreateNode("Dust" + std::to_string(i), GetNode());
        auto* sprite = node->AddComponent<SpriteRenderer>();
        sprite->SetSpriteName(kSprite);
        sprite->SetSortingOrder(kSortingOrder);
        m_puffs[i].sprite = sprite;
        Hide(m_puffs[i]);
    }
}

void LandingDust::OnEnable() {
    auto& hub = Singleton<Facade>::Current();
    // Removed before it is added, so that enabling twice does not leave two listeners and double
    // puffs.
    hub.RemoveListener(GameField::BlockLanded, DelMessageDelivery::Bind(this, &LandingDust::OnLanded));
    hub.RegisterListener(GameField::BlockLanded, DelMessageDelivery::Bind(this, &LandingDust::OnLanded));
}

void LandingDust::OnDisable() {
    Singleton<Facade>::Current().RemoveListener(GameField::BlockLanded, DelMessageDelivery::Bind(this, &LandingDust::OnLanded));
    Clear();
}

void LandingDust::OnLanded(IMessage& message) {
    if (const auto* landing = message.BodyAs<BlockLanding>()) Puff(landing->point, landing->width, landing->speed);
}

void LandingDust::Puff(Vec2 point, float width, float speed) {
    // For a width of 1 and a speed of 5, half and hardness are both 0.5: a side puff gets size
    // 0.325 and drifts at 0.68 sideways and 0.175 up, the middle one gets 0.25 and rises at 0.45.
    const float half = std::clamp(width, 0.3f, 1.6f) * 0.5f;
    const float hardness = std::clamp(speed / 10.0f, 0.0f, 1.0f);
    // Each landing takes three neighbouring slots: m_next 3 gives 9 to 11, then wraps to 0.
    const int first = m_next * kPuffsPerLanding;
    m_next = (m_next + 1) % kLandings;
    for (int k = 0; k < kPuffsPerLanding; ++k) {
        PuffState& puff = m_puffs[static_cast<size_t>(first + k)];
        SpriteRenderer* sprite = puff.sprite.Get();
        if (!sprite) continue;
        // A puff taken over while still playing is already counted.
        if (!puff.playing) ++m_playing;
        puff.playing = true;
        puff.age = 0;
        // The middle puff is a little smaller and rises; the side ones roll outwards.
        puff.size = half * (k == 1 ? 0.5f : 0.65f) * (0.8f + 0.4f * hardness);
        puff.velocity = {kSpread[k] * half * (1.2f + hardness), k == 1 ? half * 0.9f : half * 0.35f};
        Node* node = sprite->GetNode();
        node->SetPosition({point.x + kSpread[k] * half, point.y + puff.size * 0.3f, node->Position().z});
        Show(puff, 0);
    }
}

void LandingDust::LateUpdate() {
    if (m_playing == 0) return;
    // Unscaled time keeps the dust at the same length whatever the game's time scale.
    const float dt = Time::unscaledDeltaTime();
    for (PuffState& puff : m_puffs) {
        if (!puff.playing) continue;
        SpriteRenderer* sprite = puff.sprite.Get();
        puff.age += dt;
        if (!sprite || puff.age >= kSeconds) {
            --m_playing;
            Hide(puff);
            continue;
        }
        Node* node = sprite->GetNode();
        const Vec3 p = node->Position();
        node->SetPosition({p.x + puff.velocity.x * dt, p.y + puff.velocity.y * dt, p.z});
        Show(puff, puff.age / kSeconds);
    }
}

void LandingDust::Show(PuffState& puff, float u) const {
    SpriteRenderer* sprite = puff.sprite.Get();
    if (!sprite) return;
    // Grows as it spreads and thins out, fastest at first, like a breath of dust.
    const float left = 1 - u;
    const Vec2 drawn = sprite->DrawnSize();
    const float across = drawn.x > 0 ? drawn.x : 1;
    // The size is half a width, hence the factor 2: with size 0.325 the puff aims at 0.65 across
    // at u 0 and 1.235 at u 1.
    const float scale = puff.size * (1 + 0.9f * u) / across * 2;
    const Node* parent = sprite->GetNode()->Parent();
    // The parent's scale is divided out to keep that size in world units; 0 counts as 1 to avoid
    // dividing by it.
    const float parentScale = parent && parent->LossyScale().x != 0 ? parent->LossyScale().x : 1;
    sprite->GetNode()->SetLocalScale({scale / parentScale, scale / parentScale, 1});
    Color c = kDust;
    c.a = kStartAlpha * left * left;
    sprite->SetColor(c);
}

void LandingDust::Hide(PuffState& puff) {
    puff.playing = false;
    if (SpriteRenderer* sprite = puff.sprite.Get()) {
        Color c = kDust;
        c.a = 0;
        sprite->SetColor(c);
    }
}

int LandingDust::Playing() const { return m_playing; }

void LandingDust::Clear() {
    for (PuffState& puff : m_puffs) Hide(puff);
    // m_next may stay where it is, as every slot is now idle.
    m_playing = 0;
}

}  // namespace qv
