// The parent's popups over home, as a grown-up uses them: settings (language, music, sounds)
// kept across a restart or put back by cancel; the player's name typed, kept and shown; the
// child-lock switch saved as it is turned. The child lock starts off here, as a parent who has
// already passed the gate would find it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "data/SaveLoadManager.h"
#include "data/SoundManager.h"
#include "flows/FlowSupport.h"
#include "flows/GateSupport.h"
#include "harness/GameHarness.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/controls/Toggles.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using SaveFiles = std::map<std::string, std::string>;  ///< file name -> bytes

/// A returning English player whose parent has turned the child lock off.
void SaveUnlockedPlayer() {
    // Has to run first: the next line reads back the settings file it leaves, and the line after
    // needs a record there.
    SaveReturningPlayer();
    auto settings = SaveLoadManager::LoadAs<SystemSetting>(SystemSetting::File, SaveLoadManager::kFolder);
    settings->childLock = false;
    SaveLoadManager::Save(*settings, SystemSetting::File, SaveLoadManager::kFolder);
}

// Reads in binary mode, so the bytes come through unchanged. A file that cannot be opened gives an
// empty string.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The saves of a run, to start the next run with (a restart on the same device).
SaveFiles SavesOf(const GameHarness& game) {
    SaveFiles files;
    // Only the settings and the player are carried over. A file the run never wrote is left out,
    // so the next start finds it missing too.
    for (const char* name : {SystemSetting::File, UserData::File})
        if (fs::exists(game.SaveFile(name))) files[name] = Bytes(game.SaveFile(name));
    return files;
}

GameBootOptions Restarted(const SaveFiles& files) {
    GameBootOptions options;
    // The files are captured by value, since the hook runs only when a GameHarness is built from
    // the options, after this function has returned.
    options.beforeBoot = [files](const fs::path&) {
        const fs::path folder = SaveLoadManager::FolderPath(SaveLoadManager::kFolder);
        fs::create_directories(folder);
        // The map's names have no extension; a name N is written as N.binary. Each temporary
        // stream closes at the end of its statement, so the file is complete before the boot.
        for (const auto& [name, bytes] : files) std::ofstream(folder / (name + ".binary"), std::ios::binary) << bytes;
    };
    return options;
}

GameBootOptions Unlocked() {
    GameBootOptions options;
    options.beforeBoot = [](const fs::path&) { SaveUnlockedPlayer(); };
    return options;
}

// Reads the disk each time, not ConfigManager's live record, so a test can tell what is saved from
// what is only shown.
std::optional<SystemSetting> SavedSettings() {
    return SaveLoadManager::LoadAs<SystemSetting>(SystemSetting::File, SaveLoadManager::kFolder);
}

// Returns -1 without a manager or a music source. That lies outside the 0 to 1 a volume takes, so
// a comparison with a slider's value fails; a bare less-than check would accept it.
float MusicVolume() {
    auto* sounds = Singleton<Facade>::Current().GetManager<SoundManager>();
    AudioSource* music = sounds ? sounds->BackgroundMusicSource() : nullptr;
    return music ? music->Volume() : -1;
}

class SettingsFlow : public ::testing::Test {
protected:
    static void OpenFromHome(GameHarness& game, const char* button, const char* panel) {
        ASSERT_TRUE(game.StepUntilShowing("UIHome"));
        ASSERT_TRUE(game.TapWidget("UIHome", button));
        ASSERT_TRUE(game.StepUntilShowing(panel));
        game.Frames().StepFrames(15);  // the popup has grown in
    }
    /// The point at `share` (0..1) along a slider, in screen pixels.
    static Vec2 SliderPoint(GameHarness& game, const char* slider, float share) {
        // Measured at the moment of the call, so the popup has to have finished growing. On a
        // slider 200 wide starting at x = 100, a share of 0.25 gives x = 150, at mid-height.
        const Rect r = RectTransform::Of(game.Find("UISetting", slider))->ScreenRect();
        return {r.x + r.width * share, r.Center().y};
    }
    /// Presses the slider's knob, drags it to `share` and lets go; `whileHeld` runs before the
    /// finger comes up.
    static void Slide(GameHarness& game, const char* slider, float share, const std::function<void()>& whileHeld = {}) {
        // The knob's rectangle is read once, before the press: it moves along with the finger, and
        // reading it again would shift the start of the path. The target is a share of the
        // slider's whole rectangle and need not equal the value reached exactly, so tests read
        // that with SliderValue.
        const Rect knob = RectTransform::Of(game.Find("UISetting", std::string(slider) + "/Handle Area/Handle"))->ScreenRect();
        const Vec2 to = SliderPoint(game, slider, share);
        game.Frames().PointerDown(knob.Center());
        game.Frames().StepFrames(1);
        // Eight equal steps with a frame after each, so the slider sees a moving finger and not a
        // jump. From x = 300 to x = 100 the stops are 275, 250 and so on, and step 8 lands on the
        // target itself.
        for (int i = 1; i <= 8; ++i) {
            game.Frames().PointerMove(knob.Center() + (to - knob.Center()) * (static_cast<float>(i) / 8));
            game.Frames().StepFrames(1);
        }
        if (whileHeld) whileHeld();
        game.Frames().PointerUp(to);
        game.Frames().StepFrames(1);
    }
    static float SliderValue(GameHarness& game, const char* slider) {
        return game.Find("UISetting", slider)->GetComponent<Slider>()->Value();
    }
    /// Opens the language list and picks the language shown as `label`.
    static void PickLanguage(GameHarness& game, const std::string& label, int index) {
        ASSERT_TRUE(game.TapWidget("UISetting", "Dropdown"));
        // The node's name carries position and label, as in "Item 0: 中文", so both arguments have
        // to match. The search covers the whole scene, not just the popup.
        Node* item = game.Frames().GetScene().Find("Item " + std::to_string(index) + ": " + label);
        ASSERT_TRUE(item) << "the list shows " << label;
        game.Frames().Tap(RectTransform::Of(item)->ScreenRect().Center());
        game.Frames().StepFrames(2);
    }
};

TEST_F(SettingsFlow, ConfirmedLanguageAndVolumesAreKeptAcrossARestart) {
    SaveFiles saves;
    {
        GameHarness game(Unlocked());
        OpenFromHome(game, "Top/btns/btn_setting", "UISetting");
        EXPECT_EQ(game.TextOf("UISetting", "Dropdown/Label"), "English");
        EXPECT_NEAR(SliderValue(game, "Music"), SystemSetting{}.MusicVolume, 1e-4);

        PickLanguage(game, "中文", 0);
        EXPECT_EQ(LocalizationManager::Current().Language(), "Chinese") << "the game switches at once";
        EXPECT_EQ(game.TextOf("UISetting", "title"), "设置");
        Slide(game, "Music", 0.1f, [&] {
            EXPECT_NEAR(MusicVolume(), SliderValue(game, "Music"), 1e-4) << "the music follows the moving slider";
            EXPECT_LT(MusicVolume(), 0.2f);
        });
        Slide(game, "Sound", 0.4f);
        const float music = SliderValue(game, "Music"), sound = SliderValue(game, "Sound");
        ASSERT_TRUE(game.TapWidget("UISetting", "btn_sure"));
        game.Frames().StepFrames(2);
        EXPECT_FALSE(game.Showing("UISetting"));

        const auto saved = SavedSettings();
        ASSERT_TRUE(saved) << "the settings file reads back as a settings record";
        EXPECT_EQ(saved->language, "Chinese");
        EXPECT_NEAR(saved->MusicVolume, music, 1e-4);
        EXPECT_NEAR(saved->SfxVolume, sound, 1e-4);
        EXPECT_NEAR(sound, 0.4f, 0.05f);
        EXPECT_FALSE(saved->childLock) << "what the popup does not show is kept as it was";
        // Taken while the game still exists, since it knows the paths; the copy outlives the block
        // and starts the second run.
        saves = SavesOf(game);
    }
    GameHarness again(Restarted(saves));
    OpenFromHome(again, "Top/btns/btn_setting", "UISetting");
    EXPECT_EQ(LocalizationManager::Current().Language(), "Chinese");
    EXPECT_EQ(again.TextOf("UISetting", "Dropdown/Label"), "中文");
    const auto saved = SavedSettings();
    ASSERT_TRUE(saved);
    EXPECT_NEAR(SliderValue(again, "Music"), saved->MusicVolume, 1e-4);
    EXPECT_NEAR(SliderValue(again, "Sound"), saved->SfxVolume, 1e-4);
    EXPECT_NEAR(MusicVolume(), saved->MusicVolume, 1e-4) << "the menu music plays at the kept volume";
}

TEST_F(SettingsFlow, CancelPutsTheLanguageAndBothVolumesBack) {
    GameHarness game(Unlocked());
    OpenFromHome(game, "Top/btns/btn_setting", "UISetting");
    // Two snapshots, because cancel has to leave both as they were: the file's raw bytes and a
    // copy of the live record, which later changes to that record cannot touch.
    const std::string fileBefore = Bytes(game.SaveFile(SystemSetting::File));
    const SystemSetting before = *ConfigManager::Current().systemSetting;

    PickLanguage(game, "中文", 0);
    Slide(game, "Music", 0.9f);
    Slide(game, "Sound", 0.1f);
    // Proves that the drag took effect; without it, a slider that never moved would pass the
    // checks after cancel.
    EXPECT_GT(MusicVolume(), 0.8f);
    ASSERT_TRUE(game.TapWidget("UISetting", "btn_cancel"));
    game.Frames().StepFrames(2);

    EXPECT_FALSE(game.Showing("UISetting"));
    EXPECT_EQ(LocalizationManager::Current().Language(), "English");
    EXPECT_TRUE(game.Find("UIHome", "btn_freemode/btn/lang/en")->ActiveInHierarchy()) << "home is English again";
    EXPECT_NEAR(MusicVolume(), before.MusicVolume, 1e-4);
    EXPECT_EQ(*ConfigManager::Current().systemSetting, before);
    EXPECT_EQ(Bytes(game.SaveFile(SystemSetting::File)), fileBefore) << "nothing was saved";

    ASSERT_TRUE(game.TapWidget("UIHome", "Top/btns/btn_setting"));
    ASSERT_TRUE(game.StepUntilShowing("UISetting"));
    EXPECT_EQ(game.TextOf("UISetting", "Dropdown/Label"), "English");
    EXPECT_NEAR(SliderValue(game, "Music"), before.MusicVolume, 1e-4);
    EXPECT_NEAR(SliderValue(game, "Sound"), before.SfxVolume, 1e-4);
}

TEST_F(SettingsFlow, ANameInChineseAndEnglishIsTypedKeptAndShownAfterARestart) {
    // Five characters but nine bytes in UTF-8, as each Chinese one takes three. The difference
    // tells a limit in characters from one in bytes further down.
    const std::string name = "小明Tom";
    SaveFiles saves;
    {
        GameHarness game(Unlocked());
        OpenFromHome(game, "Top/btns/btn_user", "UIUserInfo");
        EXPECT_EQ(game.TextOf("UIUserInfo", "age"), "3~5 years old");
        ASSERT_TRUE(game.TapWidget("UIUserInfo", "name/InputField"));
        game.Frames().TypeText(name);
        // Compares only the first nine bytes, so whatever the field being edited shows after the
        // name does not matter.
        EXPECT_EQ(game.TextOf("UIUserInfo", "name/InputField/Text").substr(0, name.size()), name);
        ASSERT_TRUE(game.TapWidget("UIUserInfo", "btn_sure"));
        game.Frames().StepFrames(2);
        EXPECT_FALSE(game.Showing("UIUserInfo"));
        const auto saved = SaveLoadManager::LoadAs<UserData>(UserData::File, SaveLoadManager::kFolder);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->username, name);
        EXPECT_EQ(saved->gender, Gender::Girl) << "the rest of the player is kept";
        saves = SavesOf(game);
    }
    GameHarness again(Restarted(saves));
    OpenFromHome(again, "Top/btns/btn_user", "UIUserInfo");
    EXPECT_EQ(again.TextOf("UIUserInfo", "name/InputField/Text"), name);

    // A name longer than the field allows stops at its limit; cancel keeps the saved one.
    ASSERT_TRUE(again.TapWidget("UIUserInfo", "name/InputField"));
    again.Frames().TypeText("abcdefghijklmnop");
    ASSERT_TRUE(again.TapWidget("UIUserInfo", "btn_cancel"));
    again.Frames().StepFrames(2);
    EXPECT_EQ(SaveLoadManager::LoadAs<UserData>(UserData::File, SaveLoadManager::kFolder)->username, name);
    ASSERT_TRUE(again.TapWidget("UIHome", "Top/btns/btn_user"));
    ASSERT_TRUE(again.StepUntilShowing("UIUserInfo"));
    ASSERT_TRUE(again.TapWidget("UIUserInfo", "name/InputField"));
    // Typing continues after the saved name: its five characters leave room for seven of these
    // sixteen letters, a to g, as 5 + 7 = 12. A limit of twelve bytes would leave room for only
    // three.
    again.Frames().TypeText("abcdefghijklmnop");
    ASSERT_TRUE(again.TapWidget("UIUserInfo", "btn_sure"));
    again.Frames().StepFrames(2);
    EXPECT_EQ(SaveLoadManager::LoadAs<UserData>(UserData::File, SaveLoadManager::kFolder)->username,
              name + "abcdefg") << "twelve characters, a Chinese one counting as one";
}

TEST_F(SettingsFlow, TheChildLockSwitchIsSavedAsItIsTurned) {
    GameHarness game(Unlocked());
    OpenFromHome(game, "Top/btns/btn_user", "UIUserInfo");
    // The pointer is used again after the gate has come and gone, so it relies on the popup
    // staying alive underneath.
    auto* lock = game.Find("UIUserInfo", "Switch")->GetComponent<Switch>();
    EXPECT_FALSE(lock->Check()) << "the switch shows the saved lock";
    ASSERT_TRUE(game.TapWidget("UIUserInfo", "Switch"));
    EXPECT_TRUE(lock->Check());
    EXPECT_TRUE(SavedSettings()->childLock) << "turning the lock on is saved at once";
    // The two directions differ: off to on took effect with the tap alone, on to off waits for the
    // gate, and until then the file keeps the lock on.
    ASSERT_TRUE(game.TapWidget("UIUserInfo", "Switch"));
    ASSERT_TRUE(game.StepUntilShowing("UILock")) << "turning the lock off asks a grown-up";
    EXPECT_TRUE(SavedSettings()->childLock) << "nothing changes before the answer";
    AnswerAsAGrownUp(game, "English");
    game.Frames().StepFrames(2);
    EXPECT_FALSE(lock->Check());
    EXPECT_FALSE(SavedSettings()->childLock) << "turning it off past the gate is saved";
    // The switch saves the whole record, so a setting it does not show must come through both
    // saves unchanged.
    EXPECT_EQ(SavedSettings()->language, "English");
}

}  // namespace
}  // namespace qv::test
