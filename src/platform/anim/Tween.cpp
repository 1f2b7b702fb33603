/*
 * Turns requests to move, scale, shake or run a value into TweenData records, which Start adds to
 * the pool of the right scene and wraps in a handle. A Tween keeps a weak pointer to that pool and
 * looks its record up again on each call, so setters do nothing once the tween has ended or the
 * pool is gone. Kill and Count by node go straight to the pool.
 */
#include "platform/anim/Tween.h"

#include "platform/anim/TweenService.h"
#include "platform/app/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace qv {

// The pointer leads into the pool's vector, so use it at once: adding or compacting tweens can
// move the record.
TweenData* Tween::Data() const {
    auto pool = m_pool.lock();
    return pool ? pool->Find(m_handle) : nullptr;
}

bool Tween::IsActive() const { return Data() != nullptr; }

Tween& Tween::SetEase(Ease ease) {
    if (auto* t = Data()) t->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Step tests the delay before anything else, so a delay set on a started tween would freeze it
    // halfway.
    if (auto* t = Data(); t && !t->started) t->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* t = Data()) t->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto pool = m_pool.lock()) pool->SetCompletion(m_handle, std::move(callback));
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto pool = m_pool.lock()) pool->Kill(m_handle, complete);
}

namespace tween {

namespace {

Tween Start(Node* node, TweenData data, TweenCallbacks callbacks = {}) {
    // Without a node the tween joins the current scene. When no scene is found the caller gets an
    // empty handle, on which chained setters do nothing.
    Scene* scene = node ? node->GetScene() : Scene::Current();
    if (!scene) {
        Log::Warning("Tween on '" + (node ? node->Name() : std::string("?")) +
                     "': the node is not in a scene; nothing to animate");
        return {};
    }
    if (data.duration < 0) data.duration = 0;
    data.target = node;
    // Lets the pool tell a tween that never had a node, which runs on, from one whose node has
    // gone, which is cancelled.
    data.hasTarget = node != nullptr;
    data.createdFrame = scene->GetClock().frameCount;
    TweenService& service = TweenService::Of(*scene);
    return Tween(service.SharedPool(), service.Pool().Add(std::move(data), std::move(callbacks)));
}

Tween MoveAxis(Node& node, uint8_t axis, float to, float duration) {
    TweenData d;
    d.kind = TweenKind::MoveAxis;
    d.axis = axis;
    // The goal sits in x whatever the axis: LocalMoveZ to 5 stores {5, 0, 0} with axis 2, and
    // Apply reads to.x.
    d.to = {to, 0, 0};
    d.duration = duration;
    return Start(&node, std::move(d));
}

TweenPool* PoolOf(const Node& node) {
    Scene* scene = node.GetScene();
    // Looks the service up without adding one, so counting or killing in a scene that has no
    // tweens leaves it unchanged.
    auto* service = scene ? scene->GetService<TweenService>() : nullptr;
    return service ? &service->Pool() : nullptr;
}

}  // namespace

Tween LocalMoveX(Node& node, float to, float duration) { return MoveAxis(node, 0, to, duration); }
Tween LocalMoveY(Node& node, float to, float duration) { return MoveAxis(node, 1, to, duration); }
Tween LocalMoveZ(Node& node, float to, float duration) { return MoveAxis(node, 2, to, duration); }

Tween LocalMove(Node& node, Vec3 to, float duration) {
    TweenData d;
    d.kind = TweenKind::Move;
    d.to = to;
    d.duration = duration;
    return Start(&node, std::move(d));
}

Tween ScaleTo(Node& node, Vec3 to, float duration) {
    TweenData d;
    d.kind = TweenKind::Scale;
    d.to = to;
    d.duration = duration;
    return Start(&node, std::move(d));
}

Tween ShakeScale(Node& node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    TweenData d;
    d.kind = TweenKind::ShakeScale;
    d.ease = Ease::Linear;
    d.to = strength;
    d.duration = duration;
    d.vibrato = vibrato > 0 ? vibrato : 1;
    d.randomness = randomness;
    d.fadeOut = fadeOut;
    return Start(&node, std::move(d));
}

Tween Value(Node* owner, float from, float to, float duration, std::function<void(float)> onUpdate) {
    TweenData d;
    d.kind = TweenKind::Value;
    d.from = {from, 0, 0};
    d.to = {to, 0, 0};
    d.duration = duration;
    TweenCallbacks callbacks;
    callbacks.onUpdate = std::move(onUpdate);
    return Start(owner, std::move(d), std::move(callbacks));
}

int Kill(Node& node, bool complete) {
    TweenPool* pool = PoolOf(node);
    return pool ? pool->KillTarget(&node, complete) : 0;
}

int Count(const Node& node) {
    TweenPool* pool = PoolOf(node);
    return pool ? pool->Count(&node) : 0;
}

}  // namespace tween

}  // namespace qv
