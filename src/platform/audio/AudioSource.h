#pragma once
// AudioSource: plays one clip at a time on the node it sits on, as an effect or as music.
//
// Sources keep time by the unscaled clock, as sound does: a game running at time scale 2 does
// not play its sounds faster, and time scale 0 does not stop them. In headless runs the unscaled
// clock is the virtual frame clock, so a clip of 0.5 s is playing for 30 frames of 1/60 s.
// Without an audio device a source keeps the same time silently.
//
// A source plays only while enabled on an active node: disabling or deactivating it stops it.
// Playing as music takes the one music channel and stops the source that held it.
//
// Main thread only.

#include <memory>

#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"

namespace qv {

class AudioSource : public Component {
public:
    // ---- settings (template fields) -----------------------------------------------------------
    AudioClipRef m_Clip;
    float m_Volume = 1;           ///< 0..1
    bool m_Loop = false;          ///< read when playing starts
    bool m_PlayOnAwake = true;    ///< play each time the source is enabled
    bool m_Spatial2D = true;      ///< sounds are never placed in space here; kept for templates
    AudioOutput m_Output = AudioOutput::Effect;

    // ---- clip and mix -------------------------------------------------------------------------
    /// The clip (looked up by name when the template named one); may be null.
    const std::shared_ptr<AudioClip>& Clip() const { return m_Clip.Get(); }
    /// Changing the clip stops what is playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float Volume() const { return m_Volume; }
    /// Clamped to 0..1; takes effect at once on a playing source.
    void SetVolume(float volume);
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    bool PlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    AudioOutput Output() const { return m_Output; }
    void SetOutput(AudioOutput output) { m_Output = output; }

    // ---- playing ------------------------------------------------------------------------------
    /// Plays the clip from its start (restarting it when already playing). Nothing happens
    /// without a clip; refused with a warning while the source is disabled or inactive.
    void Play();
    void Stop();
    /// Holds the position; UnPause() continues from it.
    void Pause();
    void UnPause();
    /// Playing and not paused. A clip that is not looping stops being played after its length.
    bool IsPlaying() const;
    bool IsPaused() const;
    /// Seconds into the clip (wrapping when looping); 0 when stopped.
    float Time() const;
    /// The mixer channel in use, or -1 (stopped, or a silent voice because all were busy).
    int Channel() const { return IsPlaying() || IsPaused() ? m_channel : -1; }
    /// True while this source plays or is paused on `channel`.
    bool HoldsChannel(int channel) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioDevice;
    enum class State { Stopped, Playing, Paused };

    /// Called by the device when another source takes the music channel.
    void LoseChannel();
    double Now() const;
    /// Seconds since the clip started, ignoring the end of a clip that does not loop.
    double Position() const;
    bool ReachedEnd() const;

    State m_state = State::Stopped;
    std::shared_ptr<AudioClip> m_playing;  ///< kept alive while it plays
    bool m_playingLoop = false;
    double m_startedAt = 0;  ///< unscaled time at which the clip's start was (or would be) heard
    double m_pausedAt = 0;   ///< position held while paused
    int m_channel = -1;
};

}  // namespace qv
