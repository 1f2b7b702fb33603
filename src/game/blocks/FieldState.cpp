/*
 * Keeps one pointer to the running field state and falls back to a static idle state when it is
 * null; the pointer does not own the state.
 */
#include "game/blocks/FieldState.h"

#include "game/blocks/MoveBlock.h"
#include "platform/scene/Node.h"

namespace qv {
namespace {

FieldState& IdleState() {
    static FieldState idle;
    return idle;
}

FieldState* g_running = nullptr;

}  // namespace

FieldState& FieldState::Running() { return g_running ? *g_running : IdleState(); }

void FieldState::Play(FieldState& state) { g_running = &state; }

void FieldState::Release(const FieldState& state) {
    // A field released after another has started must not displace the newer one.
    if (g_running == &state) g_running = nullptr;
}

FieldState& FieldState::Idle() {
    g_running = nullptr;
    IdleState() = FieldState{};
    return IdleState();
}

void FieldState::NewGame() {
    countdown = false;
    gameEnd = false;
    Moving.Reset();
    Droping.Reset();
    GuideMoveBlock.Reset();
    GuideRotateBlock.Reset();
}

}  // namespace qv
