/*
 * Plays a node's music through two flags that Update works off. OnEnable sets m_handOverPending,
 * TryHandOver clears it once the source has been passed on, and m_waitingForClip then stays set
 * while the source is not playing. OnDisable clears both flags, so a disabled node makes no late
 * start.
 */
#include "data/BackgroundMusic.h"

#include <memory>

#include "data/SoundManager.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Node.h"

namespace qv {

void BackgroundMusic::Awake() {
    auto source = std::make_unique<AudioSource>();
    // Set before AddComponent, so the source cannot start by itself on being added, ahead of the
    // hand-over.
    source->SetPlayOnAwake(false);
    source->m_Spatial2D = true;
    source->SetLoop(true);
    source->SetOutput(AudioOutput::Music);
    source->m_Clip = SoundClip;
    // The node takes ownership; this component keeps just a reference, which is tested for null
    // before use.
    _source = static_cast<AudioSource*>(GetNode()->AddComponent(std::move(source)));
}

void BackgroundMusic::OnEnable() {
    m_handOverPending = true;
    m_waitingForClip = false;
    TryHandOver();
}

void BackgroundMusic::Update() {
    TryHandOver();
    RetryMissingClip();
}

void BackgroundMusic::OnDisable() {
    m_handOverPending = false;
    m_waitingForClip = false;
    if (AudioSource* source = _source.Get()) source->Stop();
}

void BackgroundMusic::TryHandOver() {
    if (!m_handOverPending) return;
    AudioSource* source = _source.Get();
    if (!source) {
        m_handOverPending = false;
        return;
    }
    // The flag stays set here, so Update tries again on the next frame.
    if (!source->IsActiveAndEnabled()) return;
    m_handOverPending = false;
    auto* sounds = GetManager<SoundManager>();
    if (!sounds) {
        Log::Warning("BackgroundMusic.OnEnable: there is no SoundManager; " + GetNode()->Name() +
                     " stays silent.");
        return;
    }
    sounds->PlayBackgroundMusic(source);
    m_waitingForClip = !source->IsPlaying();
}

void BackgroundMusic::RetryMissingClip() {
    if (!m_waitingForClip) return;
    AudioSource* source = _source.Get();
    auto* sounds = GetManager<SoundManager>();
    if (!source || !sounds || sounds->BackgroundMusicSource() != source) {
        m_waitingForClip = false;  // another music node has taken over
        return;
    }
    if (!source->Clip()) return;
    sounds->PlayBackgroundMusic(source);
    m_waitingForClip = !source->IsPlaying();
}

}  // namespace qv
