// Audio clips: WAV and OGG from files and memory, names and lengths, and files that are not
// sound at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AudioTestData.h"
#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioProbe.h"

namespace qv::test {
namespace {

// Checks that clips report the right name and length, whether they come from a file, from memory
// or from no sound data at all. WAV input is generated at a known length, and the OGG input is a
// fixed tone of half a second. Bad input must give a null clip and a logged reason instead of a
// crash or silence about it. The last test runs the header reader on the same kinds of data,
// without creating a clip. Tests that write files do so in the harness's data directory.
TEST(AudioClipTest, LoadsWavAndOggWithNameAndLength) {
    TestHarness h;
    const auto wavPath = h.DataDir() / "click.wav";
    WriteFile(wavPath, MakeWav(0.25f));

    // The expected name is the file name without its directory and extension.
    struct Case {
        std::string path;
        std::string name;
        float seconds;
    } cases[] = {
        {wavPath.string(), "click", 0.25f},
        {OggTonePath().string(), "tone_half_second", 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto clip = AudioClip::LoadFile(c.path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), c.name);
        // The WAV cannot be exactly 0.25 s: 0.25 * 22050 is 5512.5 frames, which MakeWav rounds to
        // 5513. The tolerance covers this.
        EXPECT_NEAR(clip->Length(), c.seconds, 0.01f);
    }
}

TEST(AudioClipTest, LoadsFromMemoryUnderTheGivenName) {
    // A rate other than MakeWav's default, so a length worked out with a fixed rate would fail.
    const auto wav = MakeWav(1.0f, 8000);
    auto fromWav = AudioClip::LoadMemory(wav.data(), wav.size(), "win");
    ASSERT_TRUE(fromWav);
    EXPECT_EQ(fromWav->Name(), "win");
    EXPECT_NEAR(fromWav->Length(), 1.0f, 0.01f);

    const auto ogg = ReadFile(OggTonePath());
    auto fromOgg = AudioClip::LoadMemory(ogg.data(), ogg.size(), "tone");
    ASSERT_TRUE(fromOgg);
    EXPECT_NEAR(fromOgg->Length(), 0.5f, 0.01f);
}

TEST(AudioClipTest, BadInputGivesNullAndOneLogLine) {
    TestHarness h;
    AudioDevice::Instance().Open();  // its own report, if any, comes before the counting
    const auto text = h.DataDir() / "notes.wav";
    WriteFile(text, {'h', 'e', 'l', 'l', 'o'});
    auto wav = MakeWav(0.5f);
    // The RIFF header takes 12 bytes and the chunk header 8, so 30 bytes leave 10 of the format
    // chunk's 16.
    wav.resize(30);  // the header is cut inside the format chunk
    const auto cutWav = h.DataDir() / "cut.wav";
    WriteFile(cutWav, wav);
    const auto fakeOgg = h.DataDir() / "fake.ogg";
    // Starts with the real Ogg signature, so looking at the first four bytes is not enough to
    // refuse it.
    WriteFile(fakeOgg, {'O', 'g', 'g', 'S', 0, 0, 1, 2, 3});

    // The last path is a directory: it exists, yet it holds no sound to load.
    for (const auto& path : {(h.DataDir() / "missing.ogg").string(), text.string(), cutWav.string(),
                             fakeOgg.string(), h.DataDir().string()}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_EQ(AudioClip::LoadFile(path), nullptr);
        // One line in total and one line with the reason: nothing else may be logged for a bad
        // file.
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Count("not loaded"), 1);
    }
    LogCapture log;
    EXPECT_EQ(AudioClip::LoadMemory(nullptr, 0, "empty"), nullptr);
    EXPECT_EQ(log.Count("AudioClip 'empty'"), 1);
}

TEST(AudioClipTest, SilentClipKeepsItsLength) {
    auto clip = AudioClip::Silent("placeholder", 0.75f);
    EXPECT_EQ(clip->Name(), "placeholder");
    EXPECT_FLOAT_EQ(clip->Length(), 0.75f);
    // There is no decoded sound behind a silent clip, so its length has to be the number it was
    // given.
    EXPECT_EQ(clip->Chunk(), nullptr);
    // A negative length becomes zero.
    EXPECT_FLOAT_EQ(AudioClip::Silent("negative", -1)->Length(), 0);
}

// The header reader serves runs without a device; it must agree with the decoder.
TEST(AudioProbeTest, ReadsLengthsFromHeaders) {
    const auto wav = MakeWav(0.4f, 11025);
    float seconds = 0;
    std::string error;
    ASSERT_TRUE(audio_probe::WavLength(wav.data(), wav.size(), seconds, error)) << error;
    EXPECT_NEAR(seconds, 0.4f, 0.001f);

    const auto ogg = ReadFile(OggTonePath());
    EXPECT_EQ(audio_probe::KindOf(ogg.data(), ogg.size()), audio_probe::Kind::Ogg);
    ASSERT_TRUE(audio_probe::OggLength(ogg.data(), ogg.size(), seconds, error)) << error;
    EXPECT_NEAR(seconds, 0.5f, 0.001f);

    // A cut stream counts only whole pages: this one loses its only page of sound.
    EXPECT_FALSE(audio_probe::OggLength(ogg.data(), ogg.size() - 100, seconds, error));
    EXPECT_EQ(error, "no sound in the stream");
    // An Ogg page header needs at least 27 bytes, so 20 cannot hold one. That gives a different
    // error from a stream whose sound page is cut.
    EXPECT_FALSE(audio_probe::OggLength(ogg.data(), 20, seconds, error));
    EXPECT_EQ(error, "not an Ogg stream");
    // The WAVE tag lies at bytes 8 to 11, so the first eight bytes show only RIFF and a size,
    // which does not settle the kind.
    EXPECT_EQ(audio_probe::KindOf(wav.data(), 8), audio_probe::Kind::Unknown);
}

}  // namespace
}  // namespace qv::test
