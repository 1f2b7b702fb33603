// The first-run questions: gender, then age; the player record is saved once, at the age.
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "data/DefaultRecords.h"
#include "data/SaveLoadManager.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "screens/UIAge.h"
#include "screens/UIGender.h"
#include "screens/UISetting.h"
#include "screens/UIUserInfo.h"

namespace qv::test {
namespace {

// Tests the screens that ask for, show and change the player's profile and the settings. They
// share the records in the configuration store: a screen changes the record there, and a file is
// written only at certain steps, so the tests compare the store with what is on disk. The gender
// choice stays in memory and opens the age question, whose answer saves the player and leads home.
// Settings and profile save on their confirm buttons. Analytics events add up within a test, which
// is why several checks read the last one.
class ProfileScreensTest : public ScreenTest {
protected:
    void SetUp() override {
        // The base set-up empties the store, so the player and the settings can be put in only
        // after it.
        ScreenTest::SetUp();
        ConfigManager::Current().userData = std::make_shared<UserData>(DefaultUserData());
        auto settings = std::make_shared<SystemSetting>();
        settings->language = "English";
        ConfigManager::Current().systemSetting = settings;
    }
    // Reads the file anew on each call and gives nothing when no player has been saved, so it
    // serves as the check for "not saved yet" too.
    static std::optional<UserData> SavedPlayer() {
        return SaveLoadManager::LoadAs<UserData>(UserData::File, SaveLoadManager::kFolder);
    }
};

TEST_F(ProfileScreensTest, GirlThenThreeToFiveIsRecordedAndSavedOnce) {
    Open("UIGender", "UIGender");
    ASSERT_TRUE(Visible("UIGender"));
    Press("UIGender", "btn_girl");
    EXPECT_FALSE(Visible("UIGender"));
    EXPECT_TRUE(Visible("UIAge"));
    EXPECT_EQ(ConfigManager::Current().userData->gender, Gender::Girl);
    EXPECT_FALSE(SavedPlayer());  // nothing is saved between the two questions

    Press("UIAge", "btn_age1/BoneFollower/btn");
    EXPECT_FALSE(Visible("UIAge"));
    EXPECT_TRUE(Visible("UIHome"));
    const auto saved = SavedPlayer();
    ASSERT_TRUE(saved);
    // Fixes the numbers behind the choices: Girl and Age3_5 are both 1, while their analytics
    // scores below are both 2.
    EXPECT_EQ(static_cast<int>(saved->gender), 1);
    EXPECT_EQ(static_cast<int>(saved->age), 1);
    const std::vector<std::string> expected = {"Start user_sex 2", "Start user_age 2"};
    EXPECT_EQ(ProgressionEvents(), expected);
}

TEST_F(ProfileScreensTest, EachButtonGivesItsChoiceAndScore) {
    struct Case {
        const char* button;
        Age age;
        const char* event;
    };
    const Case cases[] = {{"btn_age0/BoneFollower/btn", Age::Age0_2, "Start user_age 1"},
                          {"btn_age1/BoneFollower/btn", Age::Age3_5, "Start user_age 2"},
                          {"btn_age2/BoneFollower/btn", Age::Age6, "Start user_age 3"}};
    // The gender is answered once. It stays in the record in memory, so every later save in the
    // loop must still hold Boy.
    Open("UIGender", "UIGender");
    Press("UIGender", "btn_boy");
    EXPECT_EQ(ProgressionEvents().back(), "Start user_sex 1");
    for (const auto& c : cases) {
        // An answer closes the age screen, so it is opened again for each case, and each answer
        // overwrites the saved age.
        Open("UIAge", "UIAge");
        Press("UIAge", c.button);
        EXPECT_EQ(SavedPlayer()->age, c.age) << c.button;
        EXPECT_EQ(SavedPlayer()->gender, Gender::Boy) << c.button;
        EXPECT_EQ(ProgressionEvents().back(), c.event);
    }
}

TEST_F(ProfileScreensTest, TheAgeButtonsRideOnTheirAnimatedFigures) {
    Open("UIAge", "UIAge");
    for (const char* figure : {"btn_age0", "btn_age1", "btn_age2"}) {
        // The figure is the node itself and its button lies below it at BoneFollower/btn, so the
        // animation has to be looked up here and not on the button.
        Node* node = Find("UIAge", figure);
        ASSERT_TRUE(node) << figure;
        auto* widget = node->GetComponent<SkeletonGraphic>();
        ASSERT_TRUE(widget) << figure;
        // Nothing playing on track 0 gives null, so this is asserted before `loop` is read.
        ASSERT_TRUE(widget->GetAnimationState().GetCurrent(0)) << figure;
        EXPECT_TRUE(widget->GetAnimationState().GetCurrent(0)->loop) << figure;
    }
}

TEST_F(ProfileScreensTest, WithoutACurrentPlayerANewOneIsStarted) {
    // Takes away the player that SetUp made, so the gender button has no record to write to and
    // must start one.
    ConfigManager::Current().userData = nullptr;
    Open("UIGender", "UIGender");
    Press("UIGender", "btn_girl");
    ASSERT_TRUE(ConfigManager::Current().userData);
    EXPECT_EQ(ConfigManager::Current().userData->gender, Gender::Girl);
}

TEST_F(ProfileScreensTest, TheWelcomeNoticeLeadsToTheGenderQuestion) {
    Open("UIAdvert", "UIAdvert");
    ASSERT_TRUE(Visible("UIAdvert"));
    Press("UIAdvert", "btn_next");
    EXPECT_FALSE(Visible("UIAdvert"));
    EXPECT_TRUE(Visible("UIGender"));
}

TEST_F(ProfileScreensTest, SettingsRecordTheConfirmedLanguageAndSaveOnlyOnOk) {
    struct Case {
        int index;  ///< in the list: Chinese, English
        const char* button;
        const char* language;  ///< current afterwards
        const char* saved;     ///< in the file afterwards; "" when nothing was saved
        const char* event;
    };
    // The order matters, since the cases share the store and the file. Cancel comes first, while
    // no file exists, so an empty `saved` proves that nothing was written. The second case then
    // leaves Chinese as current and saved, and the third changes both back to English.
    const Case cases[] = {{0, "btn_cancel", "English", "", ""},
                          {0, "btn_sure", "Chinese", "Chinese", "Start game_language 1"},
                          {1, "btn_sure", "English", "English", "Start game_language 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button + std::string(" ") + std::to_string(c.index));
        Open("UISetting", "UISetting");
        auto* settings = Panel<UISetting>("UISetting");
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->lans, (std::vector<std::string>{"Chinese", "English"}));
        settings->dropdown->SetValue(c.index);
        // The slider writes to the current settings before any button is pressed. Cancel must
        // therefore put the old volume of 1 back, while OK keeps 0.25.
        settings->Sound->SetValue(0.25f);
        EXPECT_FLOAT_EQ(ConfigManager::Current().systemSetting->SfxVolume, 0.25f) << "effects play at once at it";
        Press("UISetting", c.button);
        EXPECT_FALSE(Visible("UISetting"));
        EXPECT_EQ(LocalizationManager::Current().Language(), c.language);
        const auto saved = SaveLoadManager::LoadAs<SystemSetting>(SystemSetting::File, SaveLoadManager::kFolder);
        EXPECT_EQ(saved ? saved->language : "", c.saved);
        // `*c.saved` is the first character of the text: zero for "", which selects the cancelled
        // case's volume of 1.
        EXPECT_FLOAT_EQ(ConfigManager::Current().systemSetting->SfxVolume, *c.saved ? 0.25f : 1.0f);
        // Cancel records no event, and back() may not be called on an empty list.
        EXPECT_EQ(ProgressionEvents().empty() ? "" : ProgressionEvents().back(), c.event);
    }
}

TEST_F(ProfileScreensTest, TheProfileShowsThePlayerAndSavesOnlyAChangedName) {
    // A reference into the store, so these changes are what the panel reads when it opens.
    auto& user = *ConfigManager::Current().userData;
    user.gender = Gender::Girl;
    user.age = Age::Age6;
    user.username = "Mia";
    Open("UIUserInfo", "UIUserInfo");
    auto* info = Panel<UIUserInfo>("UIUserInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->gender->SpriteName(), "icon_Girl");
    EXPECT_EQ(info->age->GetText(), "6 years old");
    // The panel stays open while the language changes; its age label has to follow without being
    // opened again.
    LocalizationManager::Current().SetCurrentLanguage("Chinese");
    EXPECT_EQ(info->age->GetText(), "6 岁");
    EXPECT_EQ(info->name->GetText(), "Mia");
    Press("UIUserInfo", "btn_sure");
    EXPECT_FALSE(SavedPlayer()) << "an unchanged name is not saved again";
    Open("UIUserInfo", "UIUserInfo");
    // `info` is still valid because the manager keeps the made panel and shows the same one again.
    // The space between the two words has to stay; only those at the ends go.
    info->name->SetText("  Mia 小美 ");
    Press("UIUserInfo", "btn_sure");
    ASSERT_TRUE(SavedPlayer());
    EXPECT_EQ(SavedPlayer()->username, "Mia 小美") << "spaces around the name are dropped";
}

}  // namespace
}  // namespace qv::test
