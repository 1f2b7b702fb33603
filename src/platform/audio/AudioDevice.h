#pragma once
// AudioDevice: the one audio output of the process (SDL2_mixer) and the table of its mixer
// channels. Channel 0 is kept for music, which is streamed (the mixer's music stream); the
// others carry effects.
//
// The device is opened once, on first use or by Open(). When it cannot be opened (no sound
// card, SDL's dummy driver refused) the game runs with "no device": channels are still handed
// out and sources still keep time, but nothing is mixed. The channel table therefore behaves the
// same with and without a device, which is what headless tests rely on.
//
// Main thread only.

#include <vector>

#include "platform/scene/Object.h"

namespace qv {

class AudioClip;
class AudioSource;

/// Which kind of mixer channel a source plays on.
enum class AudioOutput : int { Effect = 0, Music = 1 };

class AudioDevice {
public:
    static constexpr int kMusicChannel = 0;
    static constexpr int kChannelCount = 16;  ///< music + 15 effect channels
    /// The mixer's format: that of every shipped sound.
    static constexpr int kMixFrequency = 22050;
    static constexpr int kMixChannels = 1;
    static constexpr int kMixBufferFrames = 512;

    static AudioDevice& Instance();

    /// Opens the output the first time; later calls repeat the first answer. False means "no
    /// device" (logged once).
    bool Open();
    /// True once Open() succeeded and until Close().
    bool IsOpen() const { return m_open; }
    /// Frees the output (at shutdown). Clips decoded for it must not be played afterwards.
    void Close();

    /// Output format while open: samples per second, channels, bytes per sample.
    int Frequency() const { return m_frequency; }
    int OutputChannels() const { return m_outputChannels; }
    int BytesPerSample() const { return m_bytesPerSample; }

    // ---- channels -----------------------------------------------------------------------------
    /// A channel for `source`. Music always gets the music channel and stops the source that
    /// held it; an effect gets the first effect channel no source is using, or -1 when all are
    /// busy (the source then keeps time silently, as a virtual voice).
    int AcquireChannel(AudioSource& source, AudioOutput output);
    /// Gives the channel back when `source` still holds it; halts what it plays.
    void ReleaseChannel(int channel, const AudioSource& source);
    /// The source that holds `channel`, or null.
    AudioSource* Owner(int channel) const;

    // ---- mixing (no-ops without a device or with channel -1) ---------------------------------
    void Play(int channel, const AudioClip& clip, bool loop, float volume);
    void Halt(int channel);
    void Pause(int channel);
    void Resume(int channel);
    /// `volume` in 0..1.
    void SetVolume(int channel, float volume);

private:
    AudioDevice();
    bool HasMixer(int channel) const { return m_open && channel >= 0 && channel < kChannelCount; }

    bool m_tried = false;
    bool m_open = false;
    bool m_ownsSubsystem = false;
    int m_frequency = 0;
    int m_outputChannels = 0;
    int m_bytesPerSample = 0;
    std::vector<Ref<AudioSource>> m_owners;
};

}  // namespace qv
