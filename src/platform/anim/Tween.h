#pragma once
// Tweens: move, scale or shake a node over a duration, or run a number from one value to
// another, with an ease, a delay and a completion callback.
//
//   tween::LocalMoveY(*panel, y + step, 1.0f).OnComplete([this] { m_move = false; });
//   tween::ShakeScale(*label, 1.0f, {2, 2, 2}, 10, 90, true).OnComplete(...);
//   tween::Kill(*panel);
//
// Rules:
// - A tween starts advancing on the frame after the one it was made in, so a tween of 1 s
//   made now completes 1 s of scaled time later; start values are read when it starts (after
//   its delay).
// - A tween whose node is destroyed or leaves the active hierarchy ends silently: no
//   completion call. Removing a node cancels its tweens.
// - The completion runs once, at step 5 of the frame, after the final value is applied.
// - Moves and scales default to Ease::OutQuad; shakes follow their own path (ease ignored) and
//   end exactly at the scale they started from.
//
// Main thread only. Handles are cheap to copy and safe to keep: a finished tween's handle
// answers IsActive() false and ignores its setters.

#include <functional>
#include <memory>

#include "platform/anim/TweenPool.h"

namespace qv {

class Node;
class Scene;

class Tween {
public:
    Tween() = default;
    Tween(std::weak_ptr<TweenPool> pool, TweenPool::Handle handle)
        : m_pool(std::move(pool)), m_handle(handle) {}

    /// Still running (or waiting for its delay).
    bool IsActive() const;
    Tween& SetEase(Ease ease);
    /// Seconds to wait before starting (in the tween's own time).
    Tween& SetDelay(float seconds);
    /// Follow unscaled time instead of scaled time.
    Tween& SetUnscaled(bool unscaled = true);
    /// Replaces the completion callback.
    Tween& OnComplete(std::function<void()> callback);
    /// Ends the tween where it is; with `complete`, jumps to its end and calls its completion.
    void Kill(bool complete = false);

private:
    TweenData* Data() const;
    std::weak_ptr<TweenPool> m_pool;
    TweenPool::Handle m_handle;
};

namespace tween {

/// Moves one local coordinate of `node` to `to` over `duration` seconds.
Tween LocalMoveX(Node& node, float to, float duration);
Tween LocalMoveY(Node& node, float to, float duration);
Tween LocalMoveZ(Node& node, float to, float duration);
Tween LocalMove(Node& node, Vec3 to, float duration);
Tween ScaleTo(Node& node, Vec3 to, float duration);
/// Shakes the local scale around its current value: `strength` per axis, about `vibrato`
/// swings per second, `randomness` 0 (regular) to 180 (chaotic) degrees, shrinking to nothing
/// with `fadeOut`. Ends at the starting scale.
Tween ShakeScale(Node& node, float duration, Vec3 strength, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);
/// Calls `onUpdate` every frame with a value running from `from` to `to`. With an `owner` the
/// tween lives in the owner's scene and ends with the owner; without one it lives in the
/// current scene.
Tween Value(Node* owner, float from, float to, float duration, std::function<void(float)> onUpdate);

/// Ends every tween of `node` (optionally completing them); returns how many.
int Kill(Node& node, bool complete = false);
/// Running tweens of `node`.
int Count(const Node& node);

}  // namespace tween

}  // namespace qv
