#pragma once
// SoundManager: plays the game's sound effects and switches its background music.
//
// Effects are asked for by message: Sound_Sfx with the clip's name as its body (a std::string
// or a C string; no body means "button"), or a SoundEffect that also says how loud, as a share
// of the effect volume (a soft landing is quieter than a hard one). The clip plays on the first idle effect player, an
// AudioSource under the child "AudioSources" of the manager's node; when every player is busy
// the request is dropped. Music sources (see BackgroundMusic) hand themselves over with
// PlayBackgroundMusic: the last one handed over plays, looping, and the earlier one stops.
//
// Volumes are read from ConfigManager::Current().systemSetting at each use (the record's
// defaults while there is none). Volume with a float body sets the playing music's volume
// without touching the saved setting (the settings slider); without a body it restores the
// saved music volume.
//
// Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/hub/Manager.h"
#include "platform/scene/Object.h"

namespace qv {

class AudioClip;
class AudioSource;
class IMessage;

/// A Sound_Sfx body: a clip, played at `volume` (0..1) times the effect volume. A share above 1
/// plays at the effect volume, so no request is louder than a plain one and the mix keeps its
/// headroom.
struct SoundEffect {
    std::string name;
    float volume = 1;
};

class SoundManager : public Manager {
public:
    /// The effect name played for a Sound_Sfx message without a body.
    static constexpr const char* kDefaultEffect = "button";
    /// The child of the manager's node that holds the effect players.
    static constexpr const char* kPlayersNode = "AudioSources";

    /// Effect volume of the current settings (SfxVolume).
    static float Sound();
    /// Music volume of the current settings (MusicVolume).
    static float Music();

    /// Registers effect clips under their own names, in order, stopping at the first empty
    /// entry or at the first name already registered.
    void Add(const std::vector<std::shared_ptr<AudioClip>>& clips);
    /// Stops the music now playing and plays `music` instead, looping, at the music volume.
    /// A null source is ignored.
    void PlayBackgroundMusic(AudioSource* music);
    /// The clip registered under `key`, or null.
    std::shared_ptr<AudioClip> GetClip(const std::string& key) const;
    /// The first effect player, in scene order, that is free to play; null when all are busy.
    AudioSource* GetLeisureAudioSource() const;
    /// The music source made current by the last PlayBackgroundMusic, or null.
    AudioSource* BackgroundMusicSource() const { return _backgroundMusic.Get(); }
    size_t EffectPlayerCount() const { return m_AudioSources.size(); }

    /// Logs whether a picture the gallery saver reported was really written. The gallery saver
    /// calls it when it reports a saved image (it sits on a floor above and wires itself up).
    void ImageSaved(const std::string& path);

    /// Finds the effect players.
    void Awake() override;
    /// Listening follows the enabled state, so a manager that is disabled and enabled again
    /// still hears Sound_Sfx and Volume.
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSFXEvent(IMessage& message);
    void OnVolumeEvent(IMessage& message);
    void PlayEffect(IMessage& message);
    void SetMusicVolume(IMessage& message);

    std::vector<Ref<AudioSource>> m_AudioSources;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> m_AudioClips;
    Ref<AudioSource> _backgroundMusic;
};

}  // namespace qv
