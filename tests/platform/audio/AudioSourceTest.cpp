// Audio sources, headless: busy and idle by the unscaled clock, looping, stop, pause, the music
// channel, and sources named in templates.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "AudioTestData.h"
#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/TemplateJson.h"

namespace qv::test {
namespace {

// Drives audio sources through harness frames of 1/60 s and checks when they are busy, where they
// are in the clip and which channel they hold. Most tests use silent clips, so timing can be
// checked without sound data; the last two use a decoded OGG tone. Each test gets its own harness
// and scene, but the time scale, the clip library and the audio device are shared by the whole
// process. Tests that change the time scale, the library or the mixer's callback therefore put it
// back at the end.
class AudioSourceTest : public ::testing::Test {
protected:
    // Runs before each test body, so registration is repeated when several tests share a process.
    void SetUp() override { RegisterAudioComponents(); }

    /// A source on a new node, not playing by itself, holding a half-second clip.
    AudioSource* MakeSource(const std::string& name = "Player", float seconds = 0.5f) {
        // Play-on-awake is turned off before the clip is set, so the test alone decides when the
        // sound starts.
        auto* source = h.GetScene().CreateNode(name)->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(AudioClip::Silent("sfx", seconds));
        return source;
    }

    TestHarness h;
};

TEST_F(AudioSourceTest, EffectIsBusyForItsClipLengthWhateverTheTimeScale) {
    // Sound keeps real time: scaling the game's time changes nothing.
    for (float scale : {1.0f, 2.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        // A scale of 0 freezes the game's own time, yet the effect must still run to its end.
        Time::SetTimeScale(scale);
        AudioSource* source = MakeSource();
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        h.StepFrames(29);  // 29/60 s < 0.5 s
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_NEAR(source->Time(), 29.0f / 60.0f, 1e-4f);
        // The 30th frame brings the total to 30/60 = 0.5 s, the clip's full length, so the source
        // ends exactly here. It then reports time 0 and gives up its channel.
        h.StepFrames(1);
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(source->Time(), 0);
        EXPECT_EQ(source->Channel(), -1);
    }
    // The scale is static and would carry over into later tests. The checks above are EXPECTs,
    // which do not leave the test, so this line is reached even when one fails.
    Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStoppedAndWrapsItsTime) {
    AudioSource* source = MakeSource();
    source->SetLoop(true);
    source->Play();
    h.StepFrames(45);  // 0.75 s
    EXPECT_TRUE(source->IsPlaying());
    // 0.75 s into a looping clip of 0.5 s is 0.25 s into its second round.
    EXPECT_NEAR(source->Time(), 0.25f, 1e-4f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // One more frame shows that the loop does not start again by itself after Stop.
    h.StepFrames(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayRestarts) {
    AudioSource* source = MakeSource();
    source->Play();
    h.StepFrames(12);  // 0.2 s
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // Two seconds pass while paused, four times the clip's length, and none of it may count.
    h.StepFrames(120);
    EXPECT_NEAR(source->Time(), 0.2f, 1e-4f);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    h.StepFrames(17);  // 0.483 s in
    EXPECT_TRUE(source->IsPlaying());
    source->Play();    // from the start again
    EXPECT_NEAR(source->Time(), 0, 1e-6f);
    // Without a restart the clip would have ended one frame after the 0.483 s mark. Still playing
    // after 29 more frames proves that Play went back to the start.
    h.StepFrames(29);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DeactivatingStopsAndAnInactiveSourceRefusesToPlay) {
    AudioSource* source = MakeSource();
    source->Play();
    source->GetNode()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    LogCapture log;
    // Refusing is not silent: the call leaves the source idle and logs one line.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Count("cannot play while disabled"), 1);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeItIsEnabledAndNoClipPlaysNothing) {
    Node* node = h.GetScene().CreateNode("Jingle");
    // The node is inactive while the source is built, so the clip is already in place when
    // activation triggers play-on-awake.
    node->SetActive(false);
    auto* source = node->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Silent("jingle", 1));
    node->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    // 61 frames are just over the clip's one second, so the first playing has ended before the
    // node is switched off and on again.
    h.StepFrames(61);
    EXPECT_FALSE(source->IsPlaying());
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());

    AudioSource* empty = MakeSource("Empty");
    empty->SetClip(nullptr);
    empty->Play();
    EXPECT_FALSE(empty->IsPlaying());
}

TEST_F(AudioSourceTest, SecondMusicTakesTheMusicChannelFromTheFirst) {
    // Clips of 30 s on loop cannot end by themselves here, so only the second Play can silence the
    // first source.
    AudioSource* menu = MakeSource("Menu", 30);
    AudioSource* game = MakeSource("Game", 30);
    for (auto* s : {menu, game}) {
        s->SetOutput(AudioOutput::Music);
        s->SetLoop(true);
    }
    menu->Play();
    EXPECT_EQ(menu->Channel(), AudioDevice::kMusicChannel);
    game->Play();
    EXPECT_FALSE(menu->IsPlaying());
    EXPECT_TRUE(game->IsPlaying());
    EXPECT_EQ(AudioDevice::Instance().Owner(AudioDevice::kMusicChannel), game);
    menu->Stop();  // stopping a source that lost the channel leaves the new music alone
    EXPECT_TRUE(game->IsPlaying());
}

TEST_F(AudioSourceTest, EffectsShareTheChannelsAndOverflowPlaysSilently) {
    std::vector<AudioSource*> sources;
    // One source more than there are effect channels, because the music channel is kept out of
    // their reach.
    for (int i = 0; i < AudioDevice::kChannelCount; ++i) {
        sources.push_back(MakeSource("Sfx" + std::to_string(i)));
        sources.back()->Play();
    }
    std::set<int> channels;
    // Leaves out the last source, which is the one that overflows. A set drops duplicates, so the
    // size check proves that every channel was given out once.
    for (int i = 0; i + 1 < AudioDevice::kChannelCount; ++i) channels.insert(sources[i]->Channel());
    EXPECT_EQ(channels.size(), size_t(AudioDevice::kChannelCount - 1));
    EXPECT_FALSE(channels.count(AudioDevice::kMusicChannel));
    AudioSource* overflow = sources.back();
    EXPECT_EQ(overflow->Channel(), -1);
    EXPECT_TRUE(overflow->IsPlaying()) << "a voice without a channel still keeps time";

    // A channel whose effect ended is free for the next one.
    h.StepFrames(30);
    AudioSource* next = MakeSource("Next");
    next->Play();
    // Above the music channel means both that a channel was found, as -1 would fail, and that it
    // is not the music one.
    EXPECT_GT(next->Channel(), AudioDevice::kMusicChannel);
}

TEST_F(AudioSourceTest, VolumeIsClamped) {
    AudioSource* source = MakeSource();
    // Volume is held to the range 0 to 1, so 1.5 becomes 1 and -1 becomes 0.
    source->SetVolume(1.5f);
    EXPECT_EQ(source->Volume(), 1);
    source->SetVolume(-1);
    EXPECT_EQ(source->Volume(), 0);
}

TEST_F(AudioSourceTest, TemplateNamesALibraryClip) {
    // The template refers to the clip by name only, so the library must hold it before the
    // template is used.
    AudioClipLibrary::Instance().Add(AudioClip::Silent("button", 0.1f));
    auto tpl = LoadTemplate(R"({"name": "Players", "components": [
        {"type": "AudioSource", "m_Clip": "button", "m_Volume": 0.5, "m_Loop": true,
         "m_PlayOnAwake": false, "m_Output": 1}]})", "players.json");
    ASSERT_TRUE(tpl);
    Node* copy = h.GetScene().Instantiate(*tpl);
    auto* source = copy->GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    EXPECT_FALSE(source->IsPlaying());
    ASSERT_TRUE(source->Clip());
    EXPECT_EQ(source->Clip()->Name(), "button");
    EXPECT_EQ(source->Volume(), 0.5f);
    EXPECT_EQ(source->Output(), AudioOutput::Music);
    // Written back to JSON, the clip is again its library name.
    EXPECT_EQ(TemplateToJson(*tpl)["components"][0]["m_Clip"], "button");

    LogCapture log;
    auto missing = LoadTemplate(R"({"name": "P", "components": [
        {"type": "AudioSource", "m_Clip": "no_such_clip"}]})", "p.json");
    // An unknown clip name does not stop the node from being built: the source exists, stays
    // quiet, and the name is logged once.
    auto* quiet = h.GetScene().Instantiate(*missing)->GetComponent<AudioSource>();
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_EQ(log.Count("no_such_clip"), 1);
    // The library outlives this test, so the clip is taken out again.
    AudioClipLibrary::Instance().Remove("button");
}

TEST_F(AudioSourceTest, DecodedClipPlaysLikeASilentOne) {
    AudioSource* source = MakeSource();
    source->SetClip(AudioClip::LoadFile(OggTonePath().string()));
    ASSERT_TRUE(source->Clip());
    source->Play();
    h.StepFrames(29);
    EXPECT_TRUE(source->IsPlaying());
    // 31 frames in total are about 0.517 s, one frame past the nominal half second, which leaves
    // room for the small difference in a decoded length.
    h.StepFrames(2);
    EXPECT_FALSE(source->IsPlaying());
}

// The music is streamed by the mixer rather than decoded whole: what reaches the output carries
// it, and stopping or pausing the source silences it.
std::atomic<int> g_loudestMixed{0};

TEST_F(AudioSourceTest, MusicIsStreamedIntoTheMixAndStopsWithItsSource) {
    if (!AudioDevice::Instance().Open()) GTEST_SKIP() << "no audio device (SDL_AUDIODRIVER=dummy gives one)";
    // SDL_mixer calls this from its audio thread with each mixed buffer. It takes a plain function
    // pointer, so the lambda cannot capture and the result goes through the atomic global.
    Mix_SetPostMix(
        [](void*, Uint8* stream, int bytes) {
            const auto* samples = reinterpret_cast<const Sint16*>(stream);
            int loudest = g_loudestMixed.load();
            // Two bytes make one 16-bit sample. Widening to int before abs matters for -32768,
            // whose positive value does not fit in 16 bits.
            for (int i = 0; i < bytes / 2; ++i) loudest = std::max(loudest, std::abs(int(samples[i])));
            g_loudestMixed.store(loudest);
        },
        nullptr);
    const auto heard = [] {
        // Starts from zero each time, so only what is mixed during the wait counts.
        g_loudestMixed.store(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));  // several mixer buffers
        return g_loudestMixed.load() > 0;
    };
    AudioSource* music = MakeSource("Music");
    music->SetOutput(AudioOutput::Music);
    music->SetLoop(true);
    music->SetClip(AudioClip::LoadFile(OggTonePath().string()));
    ASSERT_TRUE(music->Clip());
    music->Play();
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(heard());
    music->Pause();
    EXPECT_FALSE(heard());
    music->UnPause();
    EXPECT_TRUE(heard());
    music->Stop();
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_FALSE(heard());
    // Takes the callback out again so that it does not run on during later tests.
    Mix_SetPostMix(nullptr, nullptr);
}

}  // namespace
}  // namespace qv::test
