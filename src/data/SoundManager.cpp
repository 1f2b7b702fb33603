/*
 * Answers sound messages by driving audio sources found in the scene. Awake collects the effect
 * players, and OnEnable and OnDisable attach and detach the two message handlers. An effect
 * request passes from OnSFXEvent to PlayEffect, which needs an idle player, a readable body and a
 * clip registered earlier through Add; lacking one of these, it plays nothing. Music is a single
 * current source, replaced by PlayBackgroundMusic and adjusted by SetMusicVolume. Both handlers
 * catch standard exceptions and log them, so these do not travel back to the sender of the
 * message.
 */
#include "data/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/hub/Global.h"
#include "core/hub/IMessage.h"
#include "data/ConfigManager.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Node.h"

namespace qv {
namespace {

const SystemSetting& CurrentSetting() {
    // Static because a reference is returned: the defaults must outlive the call.
    static const SystemSetting defaults;
    const auto& setting = ConfigManager::Current().systemSetting;
    return setting ? *setting : defaults;
}

/// The effect name a Sound_Sfx body holds and its share of the effect volume; false for a body
/// that is neither text nor a SoundEffect.
bool EffectName(const IMessage& message, std::string& name, float& share) {
    share = 1;
    if (!message.Body().has_value()) {
        name = SoundManager::kDefaultEffect;
        return true;
    }
    if (const auto* effect = message.BodyAs<SoundEffect>()) {
        name = effect->name;
        // A share of 1.5 becomes 1 and -0.2 becomes 0. The finite test comes first because clamp
        // would let a NaN through; in that case share stays 1.
        if (std::isfinite(effect->volume)) share = std::clamp(effect->volume, 0.0f, 1.0f);
        else Log::Warning("SoundManager.OnSFXEvent: the volume of " + name + " is not a number; played at the effect volume.");
    } else if (const auto* text = message.BodyAs<std::string>()) {
        name = *text;
    } else if (const auto* view = message.BodyAs<std::string_view>()) {
        name = std::string(*view);
    } else if (const auto* chars = message.BodyAs<const char*>(); chars && *chars) {
        name = *chars;
    } else {
        // A null C string also ends here, since a std::string cannot be built from it.
        return false;
    }
    return true;
}

}  // namespace

float SoundManager::Sound() { return CurrentSetting().SfxVolume; }

float SoundManager::Music() { return CurrentSetting().MusicVolume; }

void SoundManager::Awake() {
    // Emptied first, so a repeated call does not list players twice and a missing child leaves
    // none from before.
    m_AudioSources.clear();
    Node* players = GetNode()->Find(kPlayersNode);
    if (!players) {
        Log::Warning("SoundManager.Awake: no child \"AudioSources\" under " + GetNode()->Name() +
                     "; sound effects will not play.");
        return;
    }
    for (AudioSource* source : players->GetComponentsInChildren<AudioSource>(true))
        m_AudioSources.emplace_back(source);
}

void SoundManager::OnEnable() {
    // Removing first keeps one registration each however often the manager is enabled.
    OnDisable();
    APP().RegisterListener(Global::Sound_Sfx, DelMessageDelivery::Bind(this, &SoundManager::OnSFXEvent));
    APP().RegisterListener(Global::Volume, DelMessageDelivery::Bind(this, &SoundManager::OnVolumeEvent));
}

void SoundManager::OnDisable() {
    APP().RemoveListener(Global::Sound_Sfx, DelMessageDelivery::Bind(this, &SoundManager::OnSFXEvent));
    APP().RemoveListener(Global::Volume, DelMessageDelivery::Bind(this, &SoundManager::OnVolumeEvent));
}

void SoundManager::Add(const std::vector<std::shared_ptr<AudioClip>>& clips) {
    for (const auto& clip : clips) {
        // Ends the whole call, not just this entry: for clips named a, b, a, c only a and b are
        // added.
        if (!clip || m_AudioClips.contains(clip->Name())) return;
        m_AudioClips.emplace(clip->Name(), clip);
    }
}

void SoundManager::PlayBackgroundMusic(AudioSource* music) {
    if (!music) return;
    // Stopped before the reference is replaced, as the old source could not be reached from here
    // afterwards.
    if (AudioSource* current = _backgroundMusic.Get()) current->Stop();
    _backgroundMusic = music;
    music->SetVolume(Music());
    music->SetLoop(true);
    music->Play();
}

std::shared_ptr<AudioClip> SoundManager::GetClip(const std::string& key) const {
    auto it = m_AudioClips.find(key);
    return it == m_AudioClips.end() ? nullptr : it->second;
}

AudioSource* SoundManager::GetLeisureAudioSource() const {
    for (const auto& ref : m_AudioSources) {
        AudioSource* source = ref.Get();
        // A player that is gone or switched off cannot play, so it does not count as idle.
        if (source && source->IsActiveAndEnabled() && !source->IsPlaying() && !source->IsPaused())
            return source;
    }
    return nullptr;
}

void SoundManager::OnSFXEvent(IMessage& message) {
    try {
        PlayEffect(message);
    } catch (const std::exception& error) {
        Log::Error(std::string("SoundManager---Execute---=") + error.what());
    }
}

void SoundManager::PlayEffect(IMessage& message) {
    // Looked up before the body is read, so while all players are busy a request is dropped
    // without even a warning about a bad body.
    AudioSource* player = GetLeisureAudioSource();
    if (!player) return;
    std::string name;
    float share = 1;
    if (!EffectName(message, name, share)) {
        Log::Warning("SoundManager.OnSFXEvent: the body of Sound_Sfx is not a clip name.");
        return;
    }
    std::shared_ptr<AudioClip> clip = GetClip(name);
    if (!clip) return;
    // Set for each effect because players are reused and may hold the last share. With an effect
    // volume of 0.8 and a share of 0.5 the clip plays at 0.4.
    player->SetVolume(Sound() * share);
    player->SetClip(std::move(clip));
    player->Play();
}

void SoundManager::OnVolumeEvent(IMessage& message) {
    try {
        SetMusicVolume(message);
    } catch (const std::exception& error) {
        Log::Error(std::string("SoundManager---Execute---=") + error.what());
    }
}

void SoundManager::SetMusicVolume(IMessage& message) {
    // The saved volume stands unless the body replaces it, which is how a message without a body
    // restores it.
    float volume = Music();
    if (message.Body().has_value()) {
        const float* body = message.BodyAs<float>();
        if (!body || !std::isfinite(*body)) {
            Log::Warning("SoundManager.OnVolumeEvent: the body of Volume is not a finite float.");
            return;
        }
        volume = *body;
    }
    // Only the source changes; the setting is not written, so the next PlayBackgroundMusic starts
    // from the saved volume again.
    if (AudioSource* music = _backgroundMusic.Get()) music->SetVolume(volume);
}

void SoundManager::ImageSaved(const std::string& path) {
    std::error_code error;
    // With the error_code form, a path that cannot be looked up counts as not existing instead of
    // throwing.
    if (!path.empty() && std::filesystem::exists(path, error))
        Log::Error("photo save success---" + path);
    else
        Log::Error(path + "---photo save faild");
}

}  // namespace qv
