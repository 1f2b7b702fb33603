// The first-run questions: gender, then age; the player record is saved once, at the age.
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "data/DefaultRecords.h"
#include "data/SaveLoadManager.h"
#include "platform/anim/SkeletonGraphic.h"
#include "screens/UIAge.h"
#include "screens/UIGender.h"

namespace qv::test {
namespace {

class ProfileScreensTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ConfigManager::Current().userData = std::make_shared<UserData>(DefaultUserData());
    }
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
    Open("UIGender", "UIGender");
    Press("UIGender", "btn_boy");
    EXPECT_EQ(ProgressionEvents().back(), "Start user_sex 1");
    for (const auto& c : cases) {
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
        Node* node = Find("UIAge", figure);
        ASSERT_TRUE(node) << figure;
        auto* widget = node->GetComponent<SkeletonGraphic>();
        ASSERT_TRUE(widget) << figure;
        ASSERT_TRUE(widget->GetAnimationState().GetCurrent(0)) << figure;
        EXPECT_TRUE(widget->GetAnimationState().GetCurrent(0)->loop) << figure;
    }
}

TEST_F(ProfileScreensTest, WithoutACurrentPlayerANewOneIsStarted) {
    ConfigManager::Current().userData = nullptr;
    Open("UIGender", "UIGender");
    Press("UIGender", "btn_girl");
    ASSERT_TRUE(ConfigManager::Current().userData);
    EXPECT_EQ(ConfigManager::Current().userData->gender, Gender::Girl);
}

}  // namespace
}  // namespace qv::test
