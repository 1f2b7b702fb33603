#pragma once
// The mix's headroom. SDL_mixer adds its channels and clips what goes past full scale, so every
// channel is scaled before the sum: the game's four effect players, each playing its loudest
// clip at full volume, and the music on top, still add up to less than full scale. The music
// sits below the effects, so a drop or a chime is always heard over it.

namespace qv::audio_mix {

/// Effect players the main scene gives the sound manager (GameManager/AudioSources).
inline constexpr int kEffectPlayers = 4;
/// The loudest peak our effect and music clips are made with (the sound generator's levels).
inline constexpr float kLoudestEffectPeak = 0.7f;
inline constexpr float kMusicPeak = 0.6f;

inline constexpr float kEffectGain = 0.3f;
inline constexpr float kMusicGain = 0.18f;

/// What a channel's 0..1 volume is multiplied by.
inline constexpr float ChannelGain(bool music) { return music ? kMusicGain : kEffectGain; }

static_assert(kEffectPlayers * kLoudestEffectPeak * kEffectGain + kMusicPeak * kMusicGain < 1.0f,
              "every player at full volume must stay below full scale");
static_assert(kMusicPeak * kMusicGain < kLoudestEffectPeak * kEffectGain, "the music stays below the effects");

}  // namespace qv::audio_mix
