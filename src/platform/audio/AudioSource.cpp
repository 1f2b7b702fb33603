/*
 * Plays a clip by keeping its own clock: the state, a start time and the clip's length decide
 * whether it is playing and where, and the mixer is never asked. Play takes a channel from
 * AudioDevice, which may refuse with -1; the source then runs the same way in silence. A clip that
 * runs out leaves the state at Playing, so ask IsPlaying rather than the state.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"

namespace qv {

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (m_state != State::Stopped) Stop();
    m_Clip.Set(std::move(clip));
}

void AudioSource::SetVolume(float volume) {
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_state != State::Stopped) AudioDevice::Instance().SetVolume(m_channel, m_Volume);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + (GetNode() ? GetNode()->Name() : std::string("?")) +
                     "': cannot play while disabled or inactive");
        return;
    }
    AudioDevice& device = AudioDevice::Instance();
    // The old channel goes back first, since m_Output may have changed and the new sound may land
    // elsewhere.
    if (m_channel >= 0) device.ReleaseChannel(m_channel, *this);
    m_channel = -1;
    m_state = State::Stopped;
    std::shared_ptr<AudioClip> clip = Clip();
    if (!clip) return;
    device.Open();
    m_playing = std::move(clip);
    m_playingLoop = m_Loop;
    m_startedAt = Now();
    m_state = State::Playing;
    m_channel = device.AcquireChannel(*this, m_Output);
    device.Play(m_channel, *m_playing, m_playingLoop, m_Volume);
}

void AudioSource::Stop() {
    if (m_channel >= 0) AudioDevice::Instance().ReleaseChannel(m_channel, *this);
    m_channel = -1;
    m_state = State::Stopped;
    m_playing.reset();
}

void AudioSource::Pause() {
    if (!IsPlaying()) return;
    // Must come before the state changes: once Paused, Position returns m_pausedAt itself.
    m_pausedAt = Position();
    m_state = State::Paused;
    AudioDevice::Instance().Pause(m_channel);
}

void AudioSource::UnPause() {
    if (m_state != State::Paused) return;
    // Moves the start so the pause does not count: paused at 2 s and resumed at clock 10, the
    // start becomes 8.
    m_startedAt = Now() - m_pausedAt;
    m_state = State::Playing;
    AudioDevice::Instance().Resume(m_channel);
}

bool AudioSource::IsPlaying() const { return m_state == State::Playing && !ReachedEnd(); }

bool AudioSource::IsPaused() const { return m_state == State::Paused; }

float AudioSource::Time() const {
    if (!IsPlaying() && !IsPaused()) return 0;
    const double length = m_playing ? m_playing->Length() : 0;
    const double at = Position();
    if (m_playingLoop && length > 0) return static_cast<float>(std::fmod(at, length));
    return static_cast<float>(std::min(at, length));
}

bool AudioSource::HoldsChannel(int channel) const {
    // A finished clip fails this test though m_channel keeps its number, which lets AcquireChannel
    // give the channel to another source.
    return channel >= 0 && channel == m_channel && (IsPlaying() || IsPaused());
}

void AudioSource::OnEnable() {
    if (m_PlayOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::LoseChannel() {
    // No release here: AcquireChannel, the caller, overwrites the owner entry itself.
    m_channel = -1;
    m_state = State::Stopped;
    m_playing.reset();
}

double AudioSource::Now() const { return qv::Time::CurrentClock().unscaledTime; }

double AudioSource::Position() const {
    return m_state == State::Paused ? m_pausedAt : Now() - m_startedAt;
}

bool AudioSource::ReachedEnd() const {
    if (!m_playing) return true;
    return !m_playingLoop && Position() >= m_playing->Length();
}

}  // namespace qv
