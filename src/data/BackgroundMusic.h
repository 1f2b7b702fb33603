#pragma once
// BackgroundMusic: makes its node a music node. When created it adds an AudioSource to the node
// (music output, looping, not playing by itself) holding SoundClip; whenever the component is
// enabled it hands that source to the SoundManager, which stops the music before it and plays
// this one. Disabling it stops the music; the music before it is not brought back.
//
// SoundClip is usually named in a template before the clips are loaded. It is looked up in the
// AudioClipLibrary when the music is started; while no clip of that name is loaded the node
// stays silent and tries again each frame, as long as it is still the current music, so the
// menu music starts as soon as the "music" package arrives.
//
// Main thread only.

#include "core/hub/Base.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/scene/Object.h"

namespace qv {

class AudioSource;

class BackgroundMusic : public Base {
public:
    /// The music clip (a template setting: the clip's name).
    AudioClipRef SoundClip;

    /// The source this component made, or null before its creation step.
    AudioSource* Source() const { return _source.Get(); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    /// Hands the source over once it can play (it is enabled after this component when the
    /// node is activated again, so the hand-over may have to wait for the frame update).
    void TryHandOver();
    /// Starts the music again once its clip has been loaded.
    void RetryMissingClip();

    Ref<AudioSource> _source;
    bool m_handOverPending = false;
    bool m_waitingForClip = false;
};

}  // namespace qv
