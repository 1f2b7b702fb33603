#pragma once
// RegisterPlatformComponents: registers the component types of every platform module (render,
// interface, input, audio, animation, physics) with the component registry, so templates can name
// them. main and the test harness call it once at start-up; calling it again is harmless.

namespace qv {

void RegisterPlatformComponents();

}  // namespace qv
