#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>

#include "platform/app/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMix.h"
#include "platform/audio/AudioSource.h"

namespace qv {

AudioDevice& AudioDevice::Instance() {
    // Never destroyed: clips freed during static destruction may still reach the mixer.
    static AudioDevice* device = new AudioDevice();
    return *device;
}

AudioDevice::AudioDevice() : m_owners(kChannelCount) {}

bool AudioDevice::Open() {
    if (m_tried) return m_open;
    m_tried = true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("Audio: no device (") + SDL_GetError() + "); playing silently");
            return false;
        }
        m_ownsSubsystem = true;
    }
    Mix_Init(MIX_INIT_OGG);
    // Every sound the game ships is 22 050 Hz mono 16-bit (tools/sound), so the mixer runs in
    // that format: a clip decodes to its own size with no conversion (converting a 30 s loop to
    // 44.1 kHz stereo made a 21 MB buffer), and SDL converts the final mix for the hardware.
    // 512 frames keep the latency near 23 ms.
    if (Mix_OpenAudio(kMixFrequency, AUDIO_S16SYS, kMixChannels, kMixBufferFrames) != 0) {
        Log::Warning(std::string("Audio: no device (") + Mix_GetError() + "); playing silently");
        if (m_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_ownsSubsystem = false;
        return false;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&m_frequency, &format, &m_outputChannels);
    m_bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    Log::Info("Audio: mixing at " + std::to_string(m_frequency) + " Hz, " + std::to_string(m_outputChannels) +
              " channels, " + std::to_string(SDL_AUDIO_BITSIZE(format)) + "-bit");
    Mix_AllocateChannels(kChannelCount);
    Mix_ReserveChannels(1);  // the music channel is never picked for an effect
    m_open = true;
    return true;
}

void AudioDevice::Close() {
    if (!m_open) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    if (m_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_open = false;
    m_ownsSubsystem = false;
}

int AudioDevice::AcquireChannel(AudioSource& source, AudioOutput output) {
    if (output == AudioOutput::Music) {
        AudioSource* previous = m_owners[kMusicChannel].Get();
        if (previous && previous != &source) previous->LoseChannel();
        m_owners[kMusicChannel] = &source;
        return kMusicChannel;
    }
    for (int ch = kMusicChannel + 1; ch < kChannelCount; ++ch) {
        AudioSource* owner = m_owners[ch].Get();
        if (!owner || owner == &source || !owner->HoldsChannel(ch)) {
            m_owners[ch] = &source;
            return ch;
        }
    }
    return -1;
}

void AudioDevice::ReleaseChannel(int channel, const AudioSource& source) {
    if (channel < 0 || channel >= kChannelCount || m_owners[channel].Get() != &source) return;
    m_owners[channel].Reset();
    Halt(channel);
}

AudioSource* AudioDevice::Owner(int channel) const {
    if (channel < 0 || channel >= kChannelCount) return nullptr;
    return m_owners[channel].Get();
}

// The music channel streams its clip through the mixer's music (a loop decoded whole costs
// megabytes and a long pause when it starts); a clip already decoded for an effect plays on the
// reserved channel as before. Halting, pausing and the volume therefore reach both.
void AudioDevice::Play(int channel, const AudioClip& clip, bool loop, float volume) {
    if (!HasMixer(channel)) return;
    if (channel == kMusicChannel) {
        Halt(channel);
        SetVolume(channel, volume);
        if (Mix_Music* music = clip.Music()) {
            // 1 plays it once, -1 for ever.
            if (Mix_PlayMusic(music, loop ? -1 : 1) < 0)
                Log::Warning("Audio: cannot play '" + clip.Name() + "': " + Mix_GetError());
            return;
        }
    }
    if (!clip.Chunk()) return;
    SetVolume(channel, volume);
    if (Mix_PlayChannel(channel, clip.Chunk(), loop ? -1 : 0) < 0)
        Log::Warning("Audio: cannot play '" + clip.Name() + "': " + Mix_GetError());
}

void AudioDevice::Halt(int channel) {
    if (!HasMixer(channel)) return;
    Mix_HaltChannel(channel);
    if (channel == kMusicChannel) Mix_HaltMusic();
}

void AudioDevice::Pause(int channel) {
    if (!HasMixer(channel)) return;
    Mix_Pause(channel);
    if (channel == kMusicChannel) Mix_PauseMusic();
}

void AudioDevice::Resume(int channel) {
    if (!HasMixer(channel)) return;
    Mix_Resume(channel);
    if (channel == kMusicChannel) Mix_ResumeMusic();
}

void AudioDevice::SetVolume(int channel, float volume) {
    if (!HasMixer(channel)) return;
    const float gain = audio_mix::ChannelGain(channel == kMusicChannel);
    const int level = static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * gain * MIX_MAX_VOLUME + 0.5f);
    Mix_Volume(channel, level);
    if (channel == kMusicChannel) Mix_VolumeMusic(level);
}

}  // namespace qv
