/*
 * Runs small animations as coroutines that do one step per frame. Each holds its target in a Ref
 * and looks it up again after every wait, since the object may be destroyed while the routine is
 * suspended. The fades write a value, wait, then add the elapsed share of the duration, and finish
 * by writing the goal itself; the move adds its share before it writes.
 */
#include "util/AnimationHelpers.h"

#include <algorithm>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace qv {
namespace {

/// Progress per frame; a fade of no time finishes at its first step.
float Step(float delta, float duration) { return duration > 0 ? delta / duration : 1; }

// Works for any T with GetColor and SetColor. Only the starting alpha is read; the starting red,
// green and blue are replaced on the first pass.
template <class T>
Routine FadeColour(Ref<T> target, float duration, Color goal) {
    if (!target) co_return;
    const float from = target->GetColor().a;
    float t = 0;
    while (t < 1) {
        T* now = target.Get();
        if (!now) co_return;
        now->SetColor({goal.r, goal.g, goal.b, FadeHelper::SmoothStep(from, goal.a, t)});
        co_await NextFrame{};
        t += Step(Time::deltaTime(), duration);
    }
    // The loop ends without writing once t reaches 1, so this write is what lands exactly on the
    // goal.
    if (T* now = target.Get()) now->SetColor(goal);
}

}  // namespace

float FadeHelper::SmoothStep(float from, float to, float t) {
    // Clamping keeps the result between from and to. From 1 to 0 at t = 0.25 the weight is
    // 0.15625, giving 0.84375.
    const float u = std::clamp(t, 0.0f, 1.0f);
    return from + (to - from) * (3 * u * u - 2 * u * u * u);
}

Routine FadeHelper::FadeImage(Graphic* target, float duration, Color color) {
    return FadeColour(Ref<Graphic>(target), duration, color);
}

Routine FadeHelper::FadeSprite(SpriteRenderer* target, float duration, Color color) {
    return FadeColour(Ref<SpriteRenderer>(target), duration, color);
}

Routine FadeHelper::FadeCanvasGroup(CanvasGroup* group, float duration, float targetAlpha, bool unscaled) {
    Ref<CanvasGroup> target(group);
    if (!target) co_return;
    const float from = target->m_Alpha;
    float t = 0;
    while (t < 1) {
        CanvasGroup* now = target.Get();
        if (!now) co_return;
        now->m_Alpha = SmoothStep(from, targetAlpha, t);
        co_await NextFrame{};
        t += Step(unscaled ? Time::CurrentClock().unscaledDeltaTime : Time::deltaTime(), duration);
    }
    if (CanvasGroup* now = target.Get()) now->m_Alpha = targetAlpha;
}

Routine MovementHelper::MoveFromTo(Node* movingObject, Vec3 pointA, Vec3 pointB, float time, float approximationDistance) {
    Ref<Node> node(movingObject);
    if (!node) co_return;
    float t = 0;
    // A node already nearer than the limit is not moved at all. From 0 to 10 in 1 second, with
    // 0.25 second frames and a limit of 0.5, the node stands at 2.5, 5, 7.5 and 10, and a fifth
    // pass measures 0 and ends the loop.
    float d = (node->Position() - pointB).Length();
    // The test uses the distance measured before the last move, as the routine always did.
    while (d >= approximationDistance) {
        Node* now = node.Get();
        if (!now) co_return;
        d = (now->Position() - pointB).Length();
        t += Step(Time::deltaTime(), time);
        const float k = std::clamp(t, 0.0f, 1.0f);
        now->SetPosition(pointA + (pointB - pointA) * k);
        co_await NextFrame{};
    }
}

}  // namespace qv
