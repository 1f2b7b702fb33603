/*
 * Holds a non-owning pointer to the current clock, falling back to a built-in one when handed
 * null.
 */
#include "platform/scene/Time.h"

namespace qv::Time {

namespace {
Clock g_defaultClock;
Clock* g_clock = &g_defaultClock;
}  // namespace

Clock& CurrentClock() { return *g_clock; }

void SetCurrentClock(Clock* clock) { g_clock = clock ? clock : &g_defaultClock; }

void SetTimeScale(float scale) { g_clock->timeScale = scale < 0 ? 0 : scale; }

}  // namespace qv::Time
