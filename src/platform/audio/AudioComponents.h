#pragma once
// Registers the audio component types with the ComponentRegistry, so that templates can hold
// them. Call once at start-up, on the main thread.

namespace qv {

/// "AudioSource" with its settings m_Clip (a library clip name), m_Volume, m_Loop,
/// m_PlayOnAwake, m_Spatial2D and m_Output (0 effect, 1 music).
void RegisterAudioComponents();

}  // namespace qv
