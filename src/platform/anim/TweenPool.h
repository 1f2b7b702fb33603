#pragma once
// TweenPool: the running tweens of one scene, stored densely so that a frame's step walks one
// array. Handles name a tween by {slot, generation}; a slot's generation changes when its tween
// is freed, so a stale handle finds nothing. Used by TweenService and Tween; game code uses the
// functions of Tween.h.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/anim/Ease.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace qv {

class Node;

enum class TweenKind : uint8_t { MoveAxis, Move, Scale, ShakeScale, Value };

struct TweenData {
    Ref<Node> target;  ///< the node moved, or the owner of a value tween (may be unset)
    TweenKind kind = TweenKind::Value;
    uint8_t axis = 0;  ///< MoveAxis: 0 x, 1 y, 2 z
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool hasTarget = false;
    bool started = false;
    bool dead = false;
    float delay = 0;
    float duration = 0;
    double elapsed = 0;
    Vec3 from;  ///< captured when the tween starts (after its delay)
    Vec3 to;    ///< goal; for a shake, its strength per axis
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
    uint32_t seed = 0;
    uint64_t createdFrame = 0;  ///< a tween starts advancing on the frame after it was made
    uint32_t slot = 0;
    float inverseDuration = 0;  ///< set when added
    int shakeSegment = -1;      ///< the shake's current leg and its ends, kept between frames
    Vec3 shakeFrom, shakeTo;
};

/// What a tween calls; kept apart from the data the step walks every frame.
struct TweenCallbacks {
    std::function<void(float)> onUpdate;  ///< value tweens
    std::function<void()> onComplete;
};

class TweenPool {
public:
    struct Handle {
        uint32_t slot = 0;
        uint32_t generation = 0;
    };

    Handle Add(TweenData data, TweenCallbacks callbacks = {});
    /// The live tween of a handle, or null (finished, killed or never made).
    TweenData* Find(Handle handle);
    /// Replaces the completion of a live tween.
    void SetCompletion(Handle handle, std::function<void()> completion);

    /// Ends a tween. With `complete` it first jumps to its end and calls its completion.
    void Kill(Handle handle, bool complete);
    /// Ends every tween of `target`; returns how many.
    int KillTarget(const Node* target, bool complete);
    /// Live tweens of `target` (all live tweens for null).
    int Count(const Node* target) const;

    /// Advances every tween by the frame's scaled or unscaled time.
    void Step(float scaledDelta, float unscaledDelta, uint64_t frame);

private:
    struct Slot {
        uint32_t generation = 1;
        int32_t index = -1;  ///< into m_tweens, -1 when free
    };

    /// Applies progress `p` (0..1 of the duration) to the tween's target.
    void Apply(TweenData& t, Node* node, float p);
    static void Begin(TweenData& t, Node* node);
    void Finish(size_t index, bool callCompletion);
    void Compact();

    std::vector<TweenData> m_tweens;
    std::vector<TweenCallbacks> m_callbacks;  ///< by slot
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_freeSlots;
    uint32_t m_nextSeed = 1;
    bool m_needsCompact = false;
    int m_stepping = 0;
};

}  // namespace qv
