/*
 * Runs tweens from one dense array: Add gives each a slot, Step takes it through Begin, Apply and
 * Finish, and Compact closes the gaps and frees the slots. Finish only marks a tween dead at
 * first, because callbacks may add or kill tweens while Step walks by index; m_stepping holds
 * compaction back until the outermost step ends. Callbacks lie in a second array ordered by slot,
 * so compaction never moves them.
 */
#include "platform/anim/TweenPool.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene/Node.h"

namespace qv {

namespace {

/// A tween's node must still be in play: alive, active, and not on its way out.
Node* UsableTarget(const TweenData& t) {
    Node* node = t.target.Get();
    if (!node || !node->ActiveInHierarchy()) return nullptr;
    // One ancestor being destroyed is enough to put the node out of play, so the whole chain is
    // walked.
    for (const Node* n = node; n; n = n->Parent())
        if (n->IsBeingDestroyed()) return nullptr;
    return node;
}

/// A repeatable number in -1..1 for (seed, step, axis).
float Noise(uint32_t seed, uint32_t step, uint32_t axis) {
    // Seed and step share one 64-bit word that is then mixed, so equal inputs give equal numbers
    // and no generator state is kept.
    uint64_t z = (uint64_t(seed) << 32 | step) * 0x9E3779B97F4A7C15ull + axis * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits give 0 to 2^24 - 1; dividing by 2^23 and taking 1 away gives -1 to just
    // under 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1u << 23) - 1.0f;
}

/// Offset of shake point k of n: 0 at both ends, alternating sides in between, each axis
/// pulled off its side by `randomness` (0..180 degrees read as 0..1 of chaos), shrinking
/// towards the end when fading out.
Vec3 ShakePoint(const TweenData& t, int k, int n) {
    if (k <= 0 || k >= n) return {};
    const float chaos = std::clamp(t.randomness / 180.0f, 0.0f, 1.0f);
    const float side = (k % 2) ? 1.0f : -1.0f;
    const float fade = t.fadeOut ? static_cast<float>(n - k) / n : 1.0f;
    auto axis = [&](float strength, uint32_t a) {
        // The two weights add up to 1, so the offset stays within strength * fade. With strength
        // 2, fade 1, side 1, 90 degrees (chaos 0.5) and noise 0.4 it is 2 * (0.5 + 0.2) = 1.4.
        return strength * fade * (side * (1 - chaos) + chaos * Noise(t.seed, uint32_t(k), a));
    };
    return {axis(t.to.x, 0), axis(t.to.y, 1), axis(t.to.z, 2)};
}

Vec3 ShakeOffset(TweenData& t, float p) {
    // Vibrato 10 over 1 s gives 10 legs, so p = 0.25 lies halfway along leg 2. At least two legs
    // are needed, as both end points are 0.
    const int n = std::max(2, static_cast<int>(t.vibrato * t.duration + 0.5f));
    const float x = p * n;
    // At p = 1, x equals n; holding k at n - 1 makes the last leg end on point n, whose offset is
    // 0.
    const int k = std::min(static_cast<int>(x), n - 1);
    if (k != t.shakeSegment) {  // a new leg: work out its ends once
        t.shakeSegment = k;
        t.shakeFrom = ShakePoint(t, k, n);
        t.shakeTo = ShakePoint(t, k + 1, n);
    }
    return t.shakeFrom + (t.shakeTo - t.shakeFrom) * (x - k);
}

}  // namespace

TweenPool::Handle TweenPool::Add(TweenData data, TweenCallbacks callbacks) {
    uint32_t slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    data.slot = slot;
    data.seed = m_nextSeed++;
    // With no duration the inverse stays 0 and is not used: the first step already counts as done
    // and passes 1.
    data.inverseDuration = data.duration > 0 ? 1.0f / data.duration : 0.0f;
    if (m_callbacks.size() <= slot) m_callbacks.resize(slot + 1);
    m_callbacks[slot] = std::move(callbacks);
    m_slots[slot].index = static_cast<int32_t>(m_tweens.size());
    m_tweens.push_back(std::move(data));
    return {slot, m_slots[slot].generation};
}

TweenData* TweenPool::Find(Handle h) {
    // Generations start at 1, so a default handle, with generation 0, does not match a fresh slot
    // 0.
    if (h.slot >= m_slots.size() || m_slots[h.slot].generation != h.generation) return nullptr;
    const int32_t index = m_slots[h.slot].index;
    if (index < 0) return nullptr;
    TweenData& t = m_tweens[static_cast<size_t>(index)];
    // A dead tween keeps its slot until Compact runs, so the generation alone would still match.
    return t.dead ? nullptr : &t;
}

void TweenPool::SetCompletion(Handle h, std::function<void()> completion) {
    if (Find(h)) m_callbacks[h.slot].onComplete = std::move(completion);
}

void TweenPool::Kill(Handle h, bool complete) {
    TweenData* t = Find(h);
    if (!t) return;
    const size_t index = static_cast<size_t>(m_slots[h.slot].index);
    if (complete) {
        Node* node = UsableTarget(*t);
        if (node || !t->hasTarget) {
            // A tween still waiting for its delay has not captured its start. A shake ends on that
            // value, so Begin must run before the jump to the end.
            if (!t->started) Begin(*t, node);
            Apply(*t, node, 1);
        }
    }
    Finish(index, complete);
}

int TweenPool::KillTarget(const Node* target, bool complete) {
    if (!target) return 0;
    std::vector<Handle> doomed;
    for (const auto& t : m_tweens)
        if (!t.dead && t.hasTarget && t.target.Get() == target)
            doomed.push_back({t.slot, m_slots[t.slot].generation});
    for (const auto& h : doomed) Kill(h, complete);  // completions may change m_tweens
    // Counts the tweens found at the start, including one that an earlier completion ended before
    // its turn.
    return static_cast<int>(doomed.size());
}

int TweenPool::Count(const Node* target) const {
    int n = 0;
    for (const auto& t : m_tweens)
        if (!t.dead && (!target || (t.hasTarget && t.target.Get() == target))) ++n;
    return n;
}

void TweenPool::Step(float scaledDelta, float unscaledDelta, uint64_t frame) {
    if (m_needsCompact && m_stepping == 0) Compact();
    ++m_stepping;
    // Tweens added by completions below join at the end and wait for the next frame.
    const size_t count = m_tweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenData& t = m_tweens[i];
        if (t.dead || t.createdFrame == frame) continue;
        Node* node = UsableTarget(t);
        if (t.hasTarget && !node) {
            Finish(i, false);  // removing or hiding a node cancels its tweens, silently
            continue;
        }
        float dt = t.unscaled ? unscaledDelta : scaledDelta;
        // With a delay of 0.05 and frames of 0.04, the first frame leaves 0.01 to wait; the second
        // uses that up and runs the tween for the remaining 0.03.
        if (t.delay > 0) {
            if (dt + 1e-6f < t.delay) {
                t.delay -= dt;
                continue;
            }
            // The tolerance above lets dt fall slightly short of the delay, hence the clamp at 0.
            dt = std::max(0.0f, dt - t.delay);  // the rest of this frame counts
            t.delay = 0;
        }
        if (!t.started) Begin(t, node);
        t.elapsed += dt;
        // A small tolerance: sixty steps of 1/60 s add up to a hair under one second.
        const bool done = t.elapsed + 1e-6 >= t.duration;
        // The last step passes exactly 1, free of rounding. `done` is worked out beforehand
        // because a value callback may add tweens and move the array under `t`.
        Apply(t, node, done ? 1.0f : static_cast<float>(t.elapsed) * t.inverseDuration);
        // The index still holds, as nothing is compacted during a step. If the callback has
        // already killed this tween, its callbacks are empty and no second completion runs.
        if (done) Finish(i, true);  // `t` may be invalid after this
    }
    --m_stepping;
    if (m_needsCompact && m_stepping == 0) Compact();
}

void TweenPool::Begin(TweenData& t, Node* node) {
    t.started = true;
    if (!node) return;
    switch (t.kind) {
        case TweenKind::MoveAxis:
        case TweenKind::Move: t.from = node->LocalPosition(); break;
        case TweenKind::Scale:
        case TweenKind::ShakeScale: t.from = node->LocalScale(); break;
        case TweenKind::Value: break;
    }
}

void TweenPool::Apply(TweenData& t, Node* node, float p) {
    if (t.kind == TweenKind::Value) {
        // A copy: the callback may kill its own tween or start others while it runs.
        const auto onUpdate = m_callbacks[t.slot].onUpdate;
        if (onUpdate) onUpdate(t.from.x + (t.to.x - t.from.x) * Evaluate(t.ease, p));
        return;
    }
    if (!node) return;
    const float e = Evaluate(t.ease, p);
    switch (t.kind) {
        case TweenKind::MoveAxis: {
            // The position is read afresh and one coordinate replaced, so separate tweens on x and
            // y of a node can run together.
            Vec3 pos = node->LocalPosition();
            float* coordinate = t.axis == 0 ? &pos.x : t.axis == 1 ? &pos.y : &pos.z;
            const float start = t.axis == 0 ? t.from.x : t.axis == 1 ? t.from.y : t.from.z;
            *coordinate = start + (t.to.x - start) * e;
            node->SetLocalPosition(pos);
            break;
        }
        case TweenKind::Move: node->SetLocalPosition(t.from + (t.to - t.from) * e); break;
        case TweenKind::Scale: node->SetLocalScale(t.from + (t.to - t.from) * e); break;
        case TweenKind::ShakeScale: node->SetLocalScale(t.from + ShakeOffset(t, p)); break;
        case TweenKind::Value: break;
    }
}

void TweenPool::Finish(size_t index, bool callCompletion) {
    TweenData& t = m_tweens[index];
    // Marked before the completion runs, so inside it the tween's own handle is already inactive
    // and killing it again does nothing.
    t.dead = true;
    m_needsCompact = true;
    // Moved out first: the completion may add tweens, which can reallocate both arrays, so `t`
    // must not be used after the call.
    TweenCallbacks callbacks = std::move(m_callbacks[t.slot]);
    m_callbacks[t.slot] = {};
    if (callCompletion && callbacks.onComplete) callbacks.onComplete();
    // The completion may have ended another tween and compacted already, so the flag is looked at
    // again.
    if (m_stepping == 0 && m_needsCompact) Compact();
}

void TweenPool::Compact() {
    m_needsCompact = false;
    size_t out = 0;
    for (size_t i = 0; i < m_tweens.size(); ++i) {
        Slot& slot = m_slots[m_tweens[i].slot];
        if (m_tweens[i].dead) {
            slot.index = -1;
            ++slot.generation;
            m_freeSlots.push_back(m_tweens[i].slot);
            continue;
        }
        // Live tweens slide down in order: with live, dead, live, the third moves to index 1 and
        // its slot follows, so its handle still finds it.
        if (out != i) m_tweens[out] = std::move(m_tweens[i]);
        slot.index = static_cast<int32_t>(out++);
    }
    m_tweens.resize(out);
}

}  // namespace qv
