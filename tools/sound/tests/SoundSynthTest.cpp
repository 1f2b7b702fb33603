// The synthesiser and the sounds the build wrote: every clip the game names is there as a sane
// 16-bit mono WAV file with headroom and silent ends (the music loops checked on their WAV
// masters), the music loops are whole bars and join up without a step at the wrap, their Ogg
// Vorbis files decode to exactly the master's samples in number and close to them in sound, the
// package holds them all, and the output never changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Score.h"
#include "Sounds.h"
#include "Voices.h"
#include "Wav.h"
#include "platform/audio/AudioMix.h"

#include <vorbis/vorbisfile.h>

namespace qv::sound {
namespace {

const std::filesystem::path kSoundDir = QV_SOUND_DIR;
const std::filesystem::path kMasterDir = QV_MASTER_DIR;

const std::vector<std::string> kEffects = {
    "block_collision", "block_drop", "block_error", "block_refresh", "block_turn", "ruler_grow",
    "pattern_select", "level_select", "get_star", "win", "lose", "button"};
const std::vector<std::string> kMusic = {"menu_music", "game_music"};

bool IsMusic(const std::string& name) { return std::find(kMusic.begin(), kMusic.end(), name) != kMusic.end(); }

/// An effect from the package, a music loop's WAV master.
WavData Load(const std::string& name) {
    WavData wav;
    std::string error;
    const auto folder = IsMusic(name) ? kMasterDir : kSoundDir;
    EXPECT_TRUE(ReadWav((folder / (name + ".wav")).string(), wav, error)) << name << ": " << error;
    return wav;
}

/// A shipped file's name in the package: effects are WAV, music loops Ogg Vorbis.
std::string PackageFile(const std::string& name) { return name + (IsMusic(name) ? ".ogg" : ".wav"); }

/// Every sample of an Ogg Vorbis file, mono 16-bit; empty when it cannot be decoded.
std::vector<int16_t> DecodeOgg(const std::filesystem::path& file, int& rate, int& channels) {
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) return {};
    const vorbis_info* info = ov_info(&vf, -1);
    rate = static_cast<int>(info->rate);
    channels = info->channels;
    std::vector<int16_t> samples;
    char buffer[8192];
    int section = 0;
    for (long got; (got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) > 0;) {
        const auto* s = reinterpret_cast<const int16_t*>(buffer);
        samples.insert(samples.end(), s, s + got / 2);
    }
    ov_clear(&vf);
    return samples;
}

float Peak(const WavData& wav) {
    int peak = 0;
    for (int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32767.0f;
}

/// The step between neighbouring samples that only one step in a hundred exceeds.
int UsualLargeStep(const std::vector<int16_t>& s) {
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    auto at = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
    std::nth_element(steps.begin(), at, steps.end());
    return *at;
}

// ---- the written files -----------------------------------------------------------------------

class SoundFileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SoundFileTest, IsMonoSixteenBitPcmWithHeadroom) {
    const WavData wav = Load(GetParam());
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_EQ(wav.rate, kRate);
    const float peak = Peak(wav);
    EXPECT_LE(peak, 0.75f) << "too loud: no headroom left";
    EXPECT_GE(peak, 0.2f) << "too quiet to hear";
}

INSTANTIATE_TEST_SUITE_P(Effects, SoundFileTest, ::testing::ValuesIn(kEffects));
INSTANTIATE_TEST_SUITE_P(Music, SoundFileTest, ::testing::ValuesIn(kMusic));

class EffectFileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(EffectFileTest, IsShortAndStartsAndEndsInSilence) {
    const WavData wav = Load(GetParam());
    ASSERT_FALSE(wav.samples.empty());
    const double seconds = static_cast<double>(wav.samples.size()) / kRate;
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 3.0);
    // A soft attack: it starts from silence and is still quiet half a millisecond in, where an
    // instant start would already be near full strength (a click).
    EXPECT_EQ(wav.samples.front(), 0);
    int opening = 0;
    for (size_t i = 0; i < kRate / 2000; ++i) opening = std::max(opening, std::abs(static_cast<int>(wav.samples[i])));
    EXPECT_LT(opening / 32767.0f, Peak(wav) / 4);
    EXPECT_EQ(wav.samples.back(), 0);
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectFileTest, ::testing::ValuesIn(kEffects));

class MusicFileTest : public ::testing::TestWithParam<LoopShape> {};

TEST_P(MusicFileTest, IsAWholeNumberOfBarsThatJoinsUpAtTheWrap) {
    const LoopShape& shape = GetParam();
    const WavData wav = Load(shape.name);
    ASSERT_EQ(wav.samples.size(), shape.Samples());
    const double seconds = static_cast<double>(wav.samples.size()) / kRate;
    EXPECT_GE(seconds, 16.0);
    EXPECT_LE(seconds, 32.0);
    const double bars = seconds * shape.bpm / 60.0 / 4.0;
    EXPECT_NEAR(bars, std::round(bars), 1e-6);
    // Going round from the last sample to the first is a step like any other in the music.
    const int wrap = std::abs(wav.samples.front() - wav.samples.back());
    EXPECT_LE(wrap, UsualLargeStep(wav.samples)) << "a click at the wrap";
}

TEST_P(MusicFileTest, ShipsAsOggVorbisOfTheSameLengthAndSound) {
    const LoopShape& shape = GetParam();
    const WavData master = Load(shape.name);
    int rate = 0, channels = 0;
    const std::vector<int16_t> decoded = DecodeOgg(kSoundDir / (shape.name + ".ogg"), rate, channels);
    EXPECT_EQ(rate, kRate);
    EXPECT_EQ(channels, 1);
    ASSERT_EQ(decoded.size(), master.samples.size()) << "a loop keeps its exact length, so it stays whole bars";
    // Lossy, but close: the error's energy is a small part of the music's.
    double signal = 0, noise = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
        const double m = master.samples[i], d = decoded[i];
        signal += m * m;
        noise += (m - d) * (m - d);
    }
    EXPECT_LT(noise, signal * 0.05);
    EXPECT_LT(std::filesystem::file_size(kSoundDir / (shape.name + ".ogg")) * 5,
              std::filesystem::file_size(kMasterDir / (shape.name + ".wav")))
        << "at most a fifth of the WAV";
}

INSTANTIATE_TEST_SUITE_P(Loops, MusicFileTest, ::testing::ValuesIn(MusicShapes()),
                         [](const auto& info) { return info.param.name; });

TEST(SoundPackageTest, StaysSmallAndIsLaidOutAsTheMusicPackage) {
    uintmax_t bytes = 0;
    for (const auto& name : kEffects) bytes += std::filesystem::file_size(kSoundDir / PackageFile(name));
    for (const auto& name : kMusic) bytes += std::filesystem::file_size(kSoundDir / PackageFile(name));
    EXPECT_LT(bytes, 1u * 1024 * 1024);
    for (const auto& name : kMusic)
        EXPECT_FALSE(std::filesystem::exists(kSoundDir / (name + ".wav"))) << "no WAV copy of " << name << " is shipped";

    // The package is a zip archive; its directory names every member in plain text.
    std::ifstream pak(QV_MUSIC_PAK, std::ios::binary);
    ASSERT_TRUE(pak) << "the build did not lay out " << QV_MUSIC_PAK;
    const std::string archive((std::istreambuf_iterator<char>(pak)), std::istreambuf_iterator<char>());
    for (const auto& name : kEffects) EXPECT_NE(archive.find(PackageFile(name)), std::string::npos) << name;
    for (const auto& name : kMusic) EXPECT_NE(archive.find(PackageFile(name)), std::string::npos) << name;
}

// ---- the synthesiser -------------------------------------------------------------------------

TEST(SoundSynthTest, EveryRenderIsTheSame) {
    const auto first = MakeEffects();
    const auto second = MakeEffects();
    ASSERT_EQ(first.size(), kEffects.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].name, second[i].name);
        EXPECT_EQ(first[i].track.Samples(), second[i].track.Samples()) << first[i].name;
    }
}

TEST(SoundSynthTest, ALoopCarriesANoteRingingOverTheEndToTheStart) {
    Track loop = Track::Loop(kRate);  // one second
    const auto note = RenderNote(Voice::Marimba, 440, 0.5, 1.0f);
    loop.Add(0.9, note);
    const auto& s = loop.Samples();
    ASSERT_EQ(s.size(), static_cast<size_t>(kRate));
    // 0.1 s of the note is before the end; the next 0.4 s is at the start.
    const size_t intoNote = kRate / 10 + 100;
    EXPECT_FLOAT_EQ(s[100], note[intoNote]);
    EXPECT_NE(s[100], 0.0f);
}

TEST(SoundSynthTest, NotesAreNamedInEqualTemperament) {
    struct Case {
        const char* name;
        double hz;
    };
    for (const Case& c : {Case{"A4", 440.0}, Case{"C4", 261.626}, Case{"F#4", 369.994},
                          Case{"Bb3", 233.082}, Case{"C7", 2093.005}})
        EXPECT_NEAR(NoteFrequency(c.name), c.hz, 0.01) << c.name;
    for (const char* bad : {"", "H4", "C", "C#", "C44", "c4"})
        EXPECT_THROW(NoteFrequency(bad), std::invalid_argument) << bad;
}

TEST(SoundSynthTest, PhrasesCountBeatsRestsAndChords) {
    const Phrase p = ParsePhrase("E5/1 r/.5 C4+E4+G4/2 D5");
    EXPECT_DOUBLE_EQ(p.beats, 4.5);
    ASSERT_EQ(p.notes.size(), 5u);
    EXPECT_DOUBLE_EQ(p.notes[1].beat, 1.5);
    EXPECT_DOUBLE_EQ(p.notes[3].beat, 1.5);
    EXPECT_DOUBLE_EQ(p.notes[4].beat, 3.5);
    EXPECT_THROW(ParsePhrase("E5/x"), std::invalid_argument);
    EXPECT_THROW(ParsePhrase("E5/0"), std::invalid_argument);
}

}  // namespace
}  // namespace qv::sound

namespace qv::sound {
namespace {

/// The effect players of the main scene, counted in its file.
int EffectPlayersOfTheMainScene() {
    std::ifstream in(QV_MAIN_SCENE);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int players = 0;
    for (size_t at = text.find("\"AudioSource\""); at != std::string::npos; at = text.find("\"AudioSource\"", at + 1))
        ++players;
    return players;
}

// The mixer sums its channels and clips past full scale. With every effect player playing the
// loudest effect at full volume, in step, and the music at its loudest moment on top, the sum
// of the game's scaled channels stays below full scale; the music stays below the effects.
TEST(Mix, EveryPlayerAtOnceNeverClipsAndTheMusicSitsBelowTheEffects) {
    ASSERT_EQ(EffectPlayersOfTheMainScene(), audio_mix::kEffectPlayers);
    float loudestEffect = 0;
    for (const auto& name : kEffects) loudestEffect = std::max(loudestEffect, Peak(Load(name)));
    EXPECT_LE(loudestEffect, audio_mix::kLoudestEffectPeak + 1e-3f);
    for (const auto& name : kMusic) {
        SCOPED_TRACE(name);
        const WavData music = Load(name);
        const float musicPeak = Peak(music);
        EXPECT_LE(musicPeak, audio_mix::kMusicPeak + 1e-3f);
        // The sum, sample by sample, of the music and four copies of each effect started with it
        // at every point of the loop a quarter second apart: the worst alignment found.
        float worst = 0;
        for (const auto& effectName : kEffects) {
            const WavData effect = Load(effectName);
            for (size_t start = 0; start + effect.samples.size() < music.samples.size(); start += 5512)
                for (size_t i = 0; i < effect.samples.size(); ++i) {
                    const float sum = audio_mix::kEffectPlayers * audio_mix::kEffectGain * effect.samples[i] +
                                      audio_mix::kMusicGain * music.samples[start + i];
                    worst = std::max(worst, std::fabs(sum) / 32767.0f);
                }
        }
        RecordProperty("worst_" + name, std::to_string(worst));
        EXPECT_LT(worst, 1.0f) << "the mix clips";
        // And whatever the alignment, the peaks bound it.
        EXPECT_LT(audio_mix::kEffectPlayers * loudestEffect * audio_mix::kEffectGain + musicPeak * audio_mix::kMusicGain,
                  1.0f);
        EXPECT_LT(musicPeak * audio_mix::kMusicGain, loudestEffect * audio_mix::kEffectGain);
    }
}

}  // namespace
}  // namespace qv::sound
