#pragma once
// FadeHelper and MovementHelper: routines for small animations. Each returns a Routine for the
// caller to run on a component of its own (component->StartRoutine(...)), so it stops with that
// component's node; a target destroyed meanwhile ends it.
//
//   StartRoutine(FadeHelper::FadeImage(image, 0.3f, Color{1, 1, 1, 0}));

#include "platform/scene/Math.h"
#include "platform/scene/Routine.h"

namespace qv {

class CanvasGroup;
class Graphic;
class Node;
class SpriteRenderer;

class FadeHelper {
public:
    /// The widget's colour to `color` over `duration` seconds of game time: red, green and blue
    /// at once, the alpha along a smooth step from where it was.
    static Routine FadeImage(Graphic* target, float duration, Color color);
    static Routine FadeText(Graphic* target, float duration, Color color) { return FadeImage(target, duration, color); }
    static Routine FadeSprite(SpriteRenderer* target, float duration, Color color);
    /// The group's transparency to `targetAlpha`; in real time when `unscaled` (it also runs
    /// while the game is stopped).
    static Routine FadeCanvasGroup(CanvasGroup* target, float duration, float targetAlpha, bool unscaled);
    /// The smooth step from `from` to `to` at `t` (clamped to 0..1): 3u^2 - 2u^3.
    static float SmoothStep(float from, float to, float t);
};

class MovementHelper {
public:
    /// Moves the node along the line from `pointA` to `pointB` over `time` game seconds; it ends
    /// one step after coming within `approximationDistance` of `pointB` (with 0 it keeps
    /// running at `pointB`).
    static Routine MoveFromTo(Node* movingObject, Vec3 pointA, Vec3 pointB, float time, float approximationDistance);
};

}  // namespace qv
