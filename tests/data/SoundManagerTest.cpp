// The sound manager and the music nodes, headless (SDL's dummy audio driver): effects on the
// first idle player at the effect volume, dropped when every player is busy; the Volume message;
// one music at a time, the last node enabled winning; registering clips; the menu music
// template whose clip arrives after it; the gallery log lines.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/hub/Facade.h"
#include "core/hub/Global.h"
#include "core/hub/HubComponents.h"
#include "data/BackgroundMusic.h"
#include "data/ConfigManager.h"
#include "data/DataComponents.h"
#include "data/SoundManager.h"
#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/TemplateJson.h"

namespace qv::test {
namespace {

using Clips = std::vector<std::shared_ptr<AudioClip>>;

// Drives the sound manager through hub messages and reads the outcome off the audio sources
// themselves: which clip plays, how loud, and whether the source plays at all. The hub, the clip
// library and the settings are shared by the whole process, so they are put back around each test.
// Effect tests build their players through MakeManager, while music tests add nodes that take the
// single music place by being enabled. Clips last in frames of the harness, so a player stays busy
// until a test steps frames.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioComponents();
        RegisterHubComponents();
        RegisterDataComponents();
        Facade::ResetForTests();
        AudioClipLibrary::Instance().Clear();
        ConfigManager::Current().systemSetting = std::make_shared<SystemSetting>();
    }
    // Runs while the harness member still exists, so the hub and the library are emptied before
    // the scene is torn down. The settings stay null until the next SetUp.
    void TearDown() override {
        Facade::ResetForTests();
        AudioClipLibrary::Instance().Clear();
        ConfigManager::Current().systemSetting.reset();
    }

    static Facade& Hub() { return Singleton<Facade>::Current(); }
    // Dereferences without a check: once a test has reset systemSetting, it must not call this
    // again.
    static SystemSetting& Setting() { return *ConfigManager::Current().systemSetting; }

    /// The "GameManager" node with `count` effect players under "AudioSources", and the
    /// manager on it, holding one-second "win" and "button" clips.
    SoundManager* MakeManager(int count) {
        Node* gameManager = h.GetScene().CreateNode("GameManager");
        Node* holder = h.GetScene().CreateNode(SoundManager::kPlayersNode, gameManager);
        for (int i = 0; i < count; ++i) {
            auto* player = h.GetScene().CreateNode("Player" + std::to_string(i), holder)->AddComponent<AudioSource>();
            // Keeps a player from starting by itself, so each one begins idle.
            player->SetPlayOnAwake(false);
            // Kept in the order of creation, which is the order in which the tests expect the
            // manager to look for an idle player.
            players.push_back(player);
        }
        // Comes after the players are in place, because the manager looks for the players node as
        // it awakes; see the test without that node, which expects its warning from Awake.
        SoundManager* sounds = Hub().AddManager<SoundManager>();
        sounds->Add({AudioClip::Silent("win", 1), AudioClip::Silent("button", 1)});
        return sounds;
    }

    /// A music node, inactive until the test enables it.
    BackgroundMusic* MakeMusicNode(const std::string& clip) {
        Node* node = h.GetScene().CreateNode("Music_" + clip);
        // Switched off before the component is added, so the music node is not enabled until its
        // clip name is set and a test chooses the moment.
        node->SetActive(false);
        auto* music = node->AddComponent<BackgroundMusic>();
        music->SoundClip.SetName(clip);
        return music;
    }

    // Gives an empty string both for a silent source and for one without a clip, so one comparison
    // checks that it plays and what it plays.
    static std::string PlayingClip(const AudioSource* source) {
        return source->IsPlaying() && source->Clip() ? source->Clip()->Name() : "";
    }

    // Owns the scene, and with it the nodes behind the raw pointers in `players`.
    TestHarness h;
    std::vector<AudioSource*> players;
};

// ---- effects ---------------------------------------------------------------------------------

TEST_F(SoundManagerTest, EffectPlaysItsClipOnTheFirstIdlePlayerAtTheEffectVolume) {
    MakeManager(3);
    Setting().SfxVolume = 0.4f;
    struct Case {
        const char* label;
        std::any body;
        std::string clip;
    };
    // A literal put into std::any is held as a const char*, not as a std::string, so the first two
    // cases are different body types to the receiver. A message without a body plays "button".
    const std::vector<Case> cases = {{"string", std::string("win"), "win"},
                                     {"C string", "win", "win"},
                                     {"no body", std::any(), "button"}};
    // No frame is stepped between the requests, so earlier clips are still playing and request i
    // has to land on player i.
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        Hub().SendMessage(Global::Sound_Sfx, cases[i].body);
        EXPECT_EQ(PlayingClip(players[i]), cases[i].clip);
        EXPECT_FLOAT_EQ(players[i]->Volume(), 0.4f);
    }
}

// A request that says how loud plays at that share of the effect volume, and never louder than a
// plain one: every player stays within the volume the mix's headroom is reckoned for.
TEST_F(SoundManagerTest, AnEffectWithAVolumePlaysAtItsShareOfTheEffectVolumeAndNeverLouder) {
    struct Case {
        float share;
        float played;  ///< times the effect volume
        int warnings;
    };
    // At the effect volume of 0.8, a share of 0.3 plays at 0.24 and 2.5 is held to 1, giving 0.8.
    // A share of -1 becomes 0 but still occupies a player. NaN has no usable order, so it plays at
    // the full effect volume and is the one case that is reported.
    const Case cases[] = {{0.3f, 0.3f, 0}, {0.75f, 0.75f, 0}, {1.0f, 1.0f, 0}, {2.5f, 1.0f, 0},
                          {-1.0f, 0.0f, 0}, {std::nanf(""), 1.0f, 1}};
    MakeManager(static_cast<int>(std::size(cases)));
    Setting().SfxVolume = 0.8f;
    LogCapture log;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].share);
        // The capture runs across all the cases, so only the difference tells what this request
        // logged.
        const int before = log.Count("SoundManager.OnSFXEvent");
        Hub().SendMessage(Global::Sound_Sfx, SoundEffect{"win", cases[i].share});
        EXPECT_EQ(PlayingClip(players[i]), "win");
        EXPECT_FLOAT_EQ(players[i]->Volume(), 0.8f * cases[i].played);
        EXPECT_LE(players[i]->Volume(), Setting().SfxVolume);
        EXPECT_EQ(log.Count("SoundManager.OnSFXEvent") - before, cases[i].warnings);
    }
}

TEST_F(SoundManagerTest, WhenEveryPlayerIsBusyTheRequestIsDropped) {
    SoundManager* sounds = MakeManager(2);
    sounds->Add({AudioClip::Silent("lose", 1)});
    Hub().SendMessage(Global::Sound_Sfx, std::string("win"));
    Hub().SendMessage(Global::Sound_Sfx, std::string("win"));
    EXPECT_EQ(sounds->GetLeisureAudioSource(), nullptr);
    // "lose" is a registered clip, so only the lack of an idle player can keep it from being
    // heard.
    Hub().SendMessage(Global::Sound_Sfx, std::string("lose"));
    EXPECT_EQ(PlayingClip(players[0]), "win");
    EXPECT_EQ(PlayingClip(players[1]), "win");

    h.StepFrames(61);  // both clips have ended: the players are free again
    // Still idle after the frames: the dropped "lose" was not kept waiting for a free player.
    EXPECT_EQ(sounds->GetLeisureAudioSource(), players[0]);
    Hub().SendMessage(Global::Sound_Sfx, std::string("lose"));
    EXPECT_EQ(PlayingClip(players[0]), "lose");
}

TEST_F(SoundManagerTest, UnknownNamesPlayNothingQuietlyAndOtherBodiesAreReported) {
    MakeManager(1);
    // Starts after the manager is made, so that lines logged while building it cannot upset the
    // check for an empty log.
    LogCapture log;
    Hub().SendMessage(Global::Sound_Sfx, std::string("trumpet"));
    EXPECT_FALSE(players[0]->IsPlaying());
    EXPECT_TRUE(log.Lines().empty());

    // An int is neither a name nor a SoundEffect nor an empty body, so it is reported, unlike an
    // unknown name.
    Hub().SendMessage(Global::Sound_Sfx, 7);
    EXPECT_FALSE(players[0]->IsPlaying());
    EXPECT_EQ(log.Count("SoundManager.OnSFXEvent"), 1);
}

TEST_F(SoundManagerTest, PlayersThatAreSwitchedOffAreNotIdle) {
    SoundManager* sounds = MakeManager(2);
    // This player is not playing either, so a search that looked only at IsPlaying would pick it.
    players[0]->GetNode()->SetActive(false);
    EXPECT_EQ(sounds->GetLeisureAudioSource(), players[1]);
    Hub().SendMessage(Global::Sound_Sfx, std::string("win"));
    EXPECT_EQ(PlayingClip(players[1]), "win");
}

TEST_F(SoundManagerTest, WithoutAPlayersNodeEffectsAreIgnoredAfterOneWarning) {
    // Has to start before the manager is added, since the warning is logged as it awakes.
    LogCapture log;
    h.GetScene().CreateNode("GameManager");
    SoundManager* sounds = Hub().AddManager<SoundManager>();
    sounds->Add({AudioClip::Silent("win", 1)});
    EXPECT_EQ(sounds->EffectPlayerCount(), 0u);
    Hub().SendMessage(Global::Sound_Sfx, std::string("win"));
    // Counted after the effect was sent: the request adds no second warning of this kind.
    EXPECT_EQ(log.Count("SoundManager.Awake"), 1);
}

TEST_F(SoundManagerTest, ADisabledManagerHearsNothingAndListensAgainWhenEnabled) {
    SoundManager* sounds = MakeManager(2);
    sounds->SetEnabled(false);
    Hub().SendMessage(Global::Sound_Sfx, std::string("win"));
    EXPECT_FALSE(players[0]->IsPlaying());
    sounds->SetEnabled(true);
    sounds->SetEnabled(true);  // enabling twice still plays one clip per message
    Hub().SendMessage(Global::Sound_Sfx, std::string("win"));
    EXPECT_TRUE(players[0]->IsPlaying());
    // Had the second SetEnabled subscribed the manager again, the one message would have taken
    // both players.
    EXPECT_FALSE(players[1]->IsPlaying());
}

// ---- clips -----------------------------------------------------------------------------------

TEST_F(SoundManagerTest, AddStopsAtTheFirstEmptyEntryOrRepeatedName) {
    struct Case {
        const char* label;
        Clips clips;
        std::vector<std::string> registered, missing;
    };
    const auto clip = [](const char* name) { return AudioClip::Silent(name, 0.1f); };
    // In "repeated name" the list a, b, a, c registers a and b, stops at the second a and never
    // reaches c. Entries before the stop stay registered; nothing is rolled back.
    const std::vector<Case> cases = {
        {"all", {clip("a"), clip("b")}, {"a", "b"}, {}},
        {"empty entry", {clip("a"), nullptr, clip("b")}, {"a"}, {"b"}},
        {"repeated name", {clip("a"), clip("b"), clip("a"), clip("c")}, {"a", "b"}, {"c"}},
        {"empty list", {}, {}, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets an emptied hub and a manager of its own. The last case expects "a" to be
        // missing although earlier managers were given it, so clips must not carry over from one
        // manager to another.
        Facade::ResetForTests();
        auto* sounds = h.GetScene().CreateNode(c.label)->AddComponent<SoundManager>();
        sounds->Add(c.clips);
        for (const auto& name : c.registered) EXPECT_NE(sounds->GetClip(name), nullptr) << name;
        for (const auto& name : c.missing) EXPECT_EQ(sounds->GetClip(name), nullptr) << name;
    }
}

TEST_F(SoundManagerTest, AnEarlierClipKeepsItsName) {
    SoundManager* sounds = MakeManager(1);
    auto first = sounds->GetClip("win");
    sounds->Add({AudioClip::Silent("win", 3)});
    // Compares the pointers, not the names: the three-second "win" must not replace the clip
    // already held.
    EXPECT_EQ(sounds->GetClip("win"), first);
}

TEST_F(SoundManagerTest, VolumesAreTheSavedOnesOrTheDefaultsWithoutSettings) {
    Setting().SfxVolume = 0.25f;
    Setting().MusicVolume = 0.75f;
    EXPECT_FLOAT_EQ(SoundManager::Sound(), 0.25f);
    EXPECT_FLOAT_EQ(SoundManager::Music(), 0.75f);
    // From here on there are no settings to read, so the expected values come from a default-made
    // SystemSetting instead of Setting().
    ConfigManager::Current().systemSetting.reset();
    EXPECT_FLOAT_EQ(SoundManager::Sound(), SystemSetting{}.SfxVolume);
    EXPECT_FLOAT_EQ(SoundManager::Music(), SystemSetting{}.MusicVolume);
}

// ---- music -----------------------------------------------------------------------------------

TEST_F(SoundManagerTest, AMusicNodePlaysItsClipLoopingAtTheMusicVolume) {
    SoundManager* sounds = MakeManager(1);
    // The clip is in the library before the node is enabled, so the music is expected to play at
    // once, without a frame being stepped.
    AudioClipLibrary::Instance().Add(AudioClip::Silent("menu_music", 2));
    Setting().MusicVolume = 0.3f;
    BackgroundMusic* music = MakeMusicNode("menu_music");
    music->GetNode()->SetActive(true);
    AudioSource* source = music->Source();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(sounds->BackgroundMusicSource(), source);
    EXPECT_EQ(PlayingClip(source), "menu_music");
    EXPECT_TRUE(source->Loop());
    EXPECT_EQ(source->Output(), AudioOutput::Music);
    EXPECT_FLOAT_EQ(source->Volume(), 0.3f);
    h.StepFrames(150);  // longer than the clip: it loops
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SoundManagerTest, VolumeSetsThePlayingMusicWithoutChangingTheSavedSetting) {
    MakeManager(1);
    AudioClipLibrary::Instance().Add(AudioClip::Silent("menu_music", 2));
    BackgroundMusic* music = MakeMusicNode("menu_music");
    music->GetNode()->SetActive(true);
    LogCapture log;

    Hub().SendMessage(Global::Volume, 0.5f);
    EXPECT_FLOAT_EQ(music->Source()->Volume(), 0.5f);
    // 0.3 is the value SetUp's fresh settings start with; the message reaches the playing source
    // and leaves them alone.
    EXPECT_FLOAT_EQ(Setting().MusicVolume, 0.3f);

    Hub().SendMessage(Global::Volume, 0.9);  // a double is not the slider's float: ignored
    EXPECT_FLOAT_EQ(music->Source()->Volume(), 0.5f);
    // Only the double is reported; the float before it was accepted silently.
    EXPECT_EQ(log.Count("SoundManager.OnVolumeEvent"), 1);

    Hub().SendMessage(Global::Volume);  // no body: back to the saved volume
    EXPECT_FLOAT_EQ(music->Source()->Volume(), 0.3f);
}

TEST_F(SoundManagerTest, VolumeWithoutMusicDoesNothing) {
    MakeManager(1);
    LogCapture log;
    // The body is a valid float, so silence here means that having no music is an ordinary state
    // and not an error.
    Hub().SendMessage(Global::Volume, 0.5f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SoundManagerTest, TheLastMusicNodeEnabledWinsAndDisablingItRestoresNothing) {
    SoundManager* sounds = MakeManager(1);
    AudioClipLibrary::Instance().Add(AudioClip::Silent("menu_music", 2));
    AudioClipLibrary::Instance().Add(AudioClip::Silent("game_music", 2));
    BackgroundMusic* menu = MakeMusicNode("menu_music");
    BackgroundMusic* game = MakeMusicNode("game_music");
    menu->GetNode()->SetActive(true);
    game->GetNode()->SetActive(true);
    // Enabling the second node stops the first one's source, though the first node itself stays
    // active.
    EXPECT_FALSE(menu->Source()->IsPlaying());
    EXPECT_EQ(PlayingClip(game->Source()), "game_music");
    EXPECT_EQ(sounds->BackgroundMusicSource(), game->Source());

    game->GetNode()->SetActive(false);
    // Gives a late restart the time to show: the menu node is still active, yet it must not take
    // the music up again.
    h.StepFrames(2);
    EXPECT_FALSE(game->Source()->IsPlaying());
    EXPECT_FALSE(menu->Source()->IsPlaying());
}

TEST_F(SoundManagerTest, AMusicNodeEnabledAgainPlaysAgain) {
    MakeManager(1);
    AudioClipLibrary::Instance().Add(AudioClip::Silent("menu_music", 2));
    BackgroundMusic* music = MakeMusicNode("menu_music");
    music->GetNode()->SetActive(true);
    music->GetNode()->SetActive(false);
    EXPECT_FALSE(music->Source()->IsPlaying());
    music->GetNode()->SetActive(true);  // its source is enabled after it: it starts by the next frame
    h.StepFrames(1);
    EXPECT_EQ(PlayingClip(music->Source()), "menu_music");
}

TEST_F(SoundManagerTest, TheMenuMusicTemplateWaitsForItsClipAndThenPlays) {
    SoundManager* sounds = MakeManager(1);
    LogCapture log;
    // The path is built from where this source file was compiled, so the test needs the source
    // tree, with its assets, still in that place.
    const auto file = std::filesystem::path(__FILE__).parent_path() / "../../assets/Resources/Prefab/NormalBGM.json";
    std::unique_ptr<Node> bgm = LoadTemplateFile(file.string());
    ASSERT_NE(bgm, nullptr);
    EXPECT_EQ(log.CountOfType(LogType::Warning) + log.CountOfType(LogType::Error), 0);

    // As the panel manager does: an instance under the manager's node, switched off.
    Node* instance = h.GetScene().Instantiate(*bgm, sounds->GetNode());
    instance->SetActive(false);
    instance->SetActive(true);  // the first screen opens before the "music" package has arrived
    h.StepFrames(3);
    auto* music = instance->GetComponent<BackgroundMusic>();
    ASSERT_NE(music, nullptr);
    // The node takes the music place even while its clip is missing, which is what lets it start
    // later without being enabled again.
    EXPECT_EQ(sounds->BackgroundMusicSource(), music->Source());
    EXPECT_FALSE(music->Source()->IsPlaying());
    EXPECT_EQ(log.Count("menu_music"), 1);  // the missing clip is reported once

    AudioClipLibrary::Instance().Add(AudioClip::Silent("menu_music", 2));  // the package arrives
    // One frame is enough for the waiting node to find the clip, with no message and no second
    // enabling.
    h.StepFrames(1);
    EXPECT_EQ(PlayingClip(music->Source()), "menu_music");
    EXPECT_FLOAT_EQ(music->Source()->Volume(), Setting().MusicVolume);
}

TEST_F(SoundManagerTest, AMusicNodeThatLostTheMusicDoesNotTakeItBackWhenItsClipArrives) {
    SoundManager* sounds = MakeManager(1);
    AudioClipLibrary::Instance().Add(AudioClip::Silent("game_music", 2));
    BackgroundMusic* waiting = MakeMusicNode("menu_music");
    BackgroundMusic* game = MakeMusicNode("game_music");
    waiting->GetNode()->SetActive(true);
    game->GetNode()->SetActive(true);
    // The clip the first node was waiting for arrives only after the other node has taken over, so
    // finding the clip is not enough: a waiting node must also still hold the music place.
    AudioClipLibrary::Instance().Add(AudioClip::Silent("menu_music", 2));
    h.StepFrames(2);
    EXPECT_EQ(sounds->BackgroundMusicSource(), game->Source());
    EXPECT_TRUE(game->Source()->IsPlaying());
    EXPECT_FALSE(waiting->Source()->IsPlaying());
}

TEST_F(SoundManagerTest, WithoutASoundManagerAMusicNodeStaysSilent) {
    // The clip is there, so the silence can only come from the missing manager.
    AudioClipLibrary::Instance().Add(AudioClip::Silent("menu_music", 2));
    LogCapture log;
    BackgroundMusic* music = MakeMusicNode("menu_music");
    music->GetNode()->SetActive(true);
    h.StepFrames(1);
    EXPECT_FALSE(music->Source()->IsPlaying());
    EXPECT_EQ(log.Count("BackgroundMusic.OnEnable"), 1);
}

// ---- gallery ---------------------------------------------------------------------------------

TEST_F(SoundManagerTest, ImageSavedLogsWhetherThePictureIsThere) {
    SoundManager* sounds = MakeManager(0);
    const std::string saved = (h.DataDir() / "card.png").string();
    // The temporary stream closes at the end of this statement, so the file is on disk before
    // ImageSaved looks. Its content is no real picture: only its presence matters.
    std::ofstream(saved) << "png";
    const std::string missing = (h.DataDir() / "lost.png").string();
    LogCapture log;
    sounds->ImageSaved(saved);
    sounds->ImageSaved(missing);
    // Asserted, because the lines below index into the log.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].message, "photo save success---" + saved);
    // The text is compared letter for letter, spelling included, so correcting the message alone
    // breaks this test.
    EXPECT_EQ(log.Lines()[1].message, missing + "---photo save faild");
    // Both lines are logged as errors, the one for success as well.
    EXPECT_EQ(log.CountOfType(LogType::Error), 2);
}

}  // namespace
}  // namespace qv::test
