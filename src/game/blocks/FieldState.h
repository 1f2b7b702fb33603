#pragma once
// FieldState: what every block shares with the game field that plays now, the tray fillers and
// the gestures: which block is dragged, which falls, which one a guide waits for, whether the
// countdown refuses drags and taps, whether the game has ended, the pool and ground of the
// field and its block and metre scales.
//
// Each game field owns one; its enabled step makes it the running state and starts a game on
// it (`NewGame`, the one place it is reset), its disabled and destroyed steps give it up. Only
// one field plays at a time, so blocks read `FieldState::Running()` without knowing their
// field. While no field plays, an idle state stands in (blocks made by tools and tests).

#include "platform/scene/Object.h"

namespace qv {

class MoveBlock;
class Node;

class FieldState {
public:
    /// The state of the field that plays now, or the idle state.
    static FieldState& Running();
    /// Makes `state` the running state.
    static void Play(FieldState& state);
    /// Gives `state` up if it is the running state; the idle state stands in again.
    static void Release(const FieldState& state);
    /// Clears the idle state's references and flags and makes it the running one (tests).
    static FieldState& Idle();

    /// A new game: nothing is dragged, falls or is guided, the countdown is off, the game runs.
    void NewGame();

    // ---- per game -----------------------------------------------------------------------------
    /// The level countdown runs: no drag and no tap is accepted.
    bool countdown = false;
    /// The game is over: the drop sound is not played.
    bool gameEnd = false;
    /// The block being dragged.
    Ref<MoveBlock> Moving;
    /// The block falling after its release.
    Ref<MoveBlock> Droping;
    /// The tray blocks the move and rotate guides wait for.
    Ref<MoveBlock> GuideMoveBlock;
    Ref<MoveBlock> GuideRotateBlock;

    // ---- per field ----------------------------------------------------------------------------
    /// The pool of placed blocks and the ground-surface node.
    Ref<Node> m_Pool;
    Ref<Node> m_Point0;
    /// World height of the ground surface.
    float Y = -1000;
    /// The block scale of this screen, as the blocks apply it.
    float m_Adapter = 0;
    /// Block scale of this screen, as the field computes it.
    float m_Scale = 1;
    /// World units per screen pixel.
    float m_ScaleSYS = 1;
    /// One metre of tower height is m_MinUnit x m_Scale world units (set by the modes).
    float m_MinUnit = 1;
};

}  // namespace qv
