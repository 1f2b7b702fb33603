// The result of a free game: the player's own figures from the result the free mode left, and
// the two ways on (home, again), with the game speed they leave behind.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ScreenTestSupport.h"
#include "harness/LogCapture.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"
#include "screens/FigureText.h"
#include "screens/UIFreeResult.h"

namespace qv::test {
namespace {

// Opens the result screen over the running game's panel and checks its figures, its entrance and
// the messages its two buttons send. Store puts a record into the configuration, opening the
// screen picks it up, and stepping frames lets the figures count to their final texts, which are
// read back by node path. The game speed is part of the contract: the fixture starts at 2, the
// open screen runs at 1, and leaving it decides the speed that remains. The closing tests call the
// text functions directly, without a screen.
constexpr const char* kResult = "UIFreeResult";
constexpr const char* kHud = "UIGamePortrait";

LeaderParameters Result(int num, int time, float high, const char* sex) {
    LeaderParameters result;
    result.num = num;
    result.time = time;
    result.high = high;
    result.sex = sex;
    return result;
}

class FreeResultTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ConfigManager::Current().Set(GameField::LevelParameters, std::string("none"));
        Open(kHud, "UIGame");
        Time::SetTimeScale(2);  // as while the field runs
    }
    void TearDown() override {
        // The time scale is static and would carry over into later tests.
        Time::SetTimeScale(1);
        ScreenTest::TearDown();
    }
    // Stores a shared copy in the form the screen expects, so the test's own record stays apart
    // from it.
    static void Store(const LeaderParameters& result) {
        ConfigManager::Current().Set(GameField::OverParameters, std::make_shared<LeaderParameters>(result));
    }
    std::string TextAt(const std::string& path) const { return Find(kResult, path)->GetComponent<Text>()->GetText(); }
    std::string SpriteAt(const std::string& path) const {
        return Find(kResult, path)->GetComponent<UiImage>()->SpriteName();
    }
};

TEST_F(FreeResultTest, ItShowsThePlayersOwnFiguresAtNormalSpeed) {
    struct Case {
        LeaderParameters result;
        const char* blocks;
        const char* time;
        const char* height;
        const char* icon;
    };
    // The cases fix some less obvious rules: 3700 seconds are not turned into minutes or hours, a
    // height of zero loses its decimals, and an empty sex falls back to the girl's icon.
    const Case cases[] = {{Result(12, 83, 3.47f, "Girl"), "12", "83s", "3.47m", "icon_Girl"},
                          {Result(40, 3700, 12.5f, "Boy"), "40", "3700s", "12.5m", "icon_Boy"},
                          {Result(0, 0, 0.0f, ""), "0", "0s", "0m", "icon_Girl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Store(c.result);
        // The screen of the previous round left the speed at 1; without setting it again the check
        // below would prove nothing from the second round on.
        Time::SetTimeScale(2);
        Open(kResult, "UIFreeResult");
        ASSERT_TRUE(Visible(kResult));
        EXPECT_TRUE(Visible(kHud)) << "the result lies over the game";
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        // Without a ranking the notice part carries the figures and the ranking part stays hidden.
        EXPECT_TRUE(Find(kResult, "ts_part")->ActiveSelf());
        EXPECT_FALSE(Find(kResult, "phb_part")->ActiveSelf());
        h.StepFrames(60);  // the figures count in
        EXPECT_EQ(TextAt("ts_part/Title/hight/Text"), c.height);
        EXPECT_EQ(TextAt("ts_part/Me/height"), c.height);
        EXPECT_EQ(TextAt("ts_part/Me/blocks"), c.blocks);
        EXPECT_EQ(TextAt("ts_part/Me/time"), c.time);
        EXPECT_EQ(TextAt("ts_part/Me/id"), "");
        // Without a public address the player reads as "Me" rather than a bare "***".
        EXPECT_EQ(TextAt("ts_part/Me/name"), "Me") << "no public address is known";
        EXPECT_EQ(SpriteAt("ts_part/Me/boyGril"), c.icon);
        EXPECT_EQ(SpriteAt("phb_part/Bg/Image/Image"), "English_leader");
        // Closed so that the next round opens the screen anew and reads the next record.
        Send(Global::Colse_UIPanel, std::string(kResult));
    }
}

TEST_F(FreeResultTest, TheFiguresCountInAndEndExactlyOnTheRecord) {
    const LeaderParameters record = Result(37, 154, 9.87f, "Boy");
    Store(record);
    Open(kResult, "UIFreeResult");
    EXPECT_NE(TextAt("ts_part/Me/blocks"), "37") << "they start low";
    int blocks = 0, seconds = 0;
    float metres = 0;
    bool between = false;
    // Runs 10 frames longer than the 60 the other tests allow, so the figures are also seen to
    // stay put once they have arrived.
    for (int frame = 0; frame < 70; ++frame) {
        h.StepFrames(1);
        // stoi and stof stop at the first character that is not part of the number, so "154s"
        // reads as 154 and "9.87m" as 9.87.
        const int b = std::stoi(TextAt("ts_part/Me/blocks")), t = std::stoi(TextAt("ts_part/Me/time"));
        const float m = std::stof(TextAt("ts_part/Title/hight/Text"));
        // Compared with the previous frame: a figure may stand still but not fall, and the height
        // may not overshoot the record even briefly.
        EXPECT_GE(b, blocks);
        EXPECT_GE(t, seconds);
        EXPECT_GE(m, metres);
        EXPECT_LE(m, record.high);
        EXPECT_EQ(TextAt("ts_part/Me/height"), TextAt("ts_part/Title/hight/Text"));
        // Remembers whether a value strictly between 0 and 37 was seen in some frame; a jump
        // straight to the end would satisfy the other checks.
        between = between || (b > 0 && b < record.num);
        blocks = b;
        seconds = t;
        metres = m;
    }
    EXPECT_TRUE(between) << "the blocks were counted, not jumped to";
    EXPECT_EQ(TextAt("ts_part/Me/blocks"), "37");
    EXPECT_EQ(TextAt("ts_part/Me/time"), "154s");
    EXPECT_EQ(TextAt("ts_part/Title/hight/Text"), MetresText(record.high));
    EXPECT_EQ(TextAt("ts_part/Me/height"), "9.87m");
    // Shown again: counted in again, to the same record.
    Send(Global::Colse_UIPanel, std::string(kResult));
    Open(kResult, "UIFreeResult");
    EXPECT_NE(TextAt("ts_part/Me/time"), "154s");
    h.StepFrames(60);
    EXPECT_EQ(TextAt("ts_part/Me/time"), "154s");
}

TEST_F(FreeResultTest, ARankingThatArrivesWhileTheyCountCountsItsHeadlineInToTheReplysOwnText) {
    const struct {
        // Both decimal separators count as numbers and must come back as they were sent: "9,87"
        // ends as "9,87m", not "9.87m".
        const char* reply;
        bool counts;
    } cases[] = {{"9.87", true}, {"9,87", true}, {"tall", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        Store(Result(37, 154, 9.87f, "Boy"));
        Open(kResult, "UIFreeResult");
        auto* panel = Panel<UIFreeResult>(kResult);
        ASSERT_NE(panel, nullptr);
        // The ranking is handed to the panel directly, so no server is involved. Six entries are
        // needed because the headline is filled from the one at index 5.
        panel->SendDataPhList.assign(6, SendData{});
        panel->SendDataPhList[5].userID = "me";
        panel->SendDataPhList[5].buildHeight = c.reply;
        panel->LoadPhB(Result(37, 154, 9.87f, "Boy"));
        const std::string final = std::string(c.reply) + "m";
        // Read before another frame runs: a number has just begun to count, while other text must
        // already stand in full.
        if (c.counts) EXPECT_NE(TextAt("phb_part/Title/hight/Text"), final);
        else EXPECT_EQ(TextAt("phb_part/Title/hight/Text"), final) << "a text that is no number is shown as it is";
        h.StepFrames(60);
        EXPECT_EQ(TextAt("phb_part/Title/hight/Text"), final);
        Send(Global::Colse_UIPanel, std::string(kResult));
    }
}

TEST_F(FreeResultTest, TheCardPopsInAndSettlesAtItsSize) {
    Store(Result(5, 20, 1.5f, "Boy"));
    Open(kResult, "UIFreeResult");
    Node* card = Find(kResult, "ts_part");
    // Taken before the first frame is stepped, while the card is still smaller than its final
    // size.
    EXPECT_LT(card->LocalScale().x, 1.0f);
    h.StepFrames(30);  // half a second of the virtual clock
    EXPECT_FLOAT_EQ(card->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(card->LocalScale().y, 1.0f);
}

TEST_F(FreeResultTest, AMissingOrDamagedResultShowsAnEmptyOneAndSaysSo) {
    struct Case {
        const char* what;
        std::any entry;
    };
    // An empty entry and one of the wrong type must end alike, in a screen of zeros rather than an
    // exception.
    const Case cases[] = {{"nothing stored", std::any()}, {"not a result", std::string("12 blocks")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigManager::Current().Set(GameField::OverParameters, c.entry);
        // Created anew in each round, so the single expected line is counted per case.
        LogCapture logs;
        Open(kResult, "UIFreeResult");
        EXPECT_TRUE(Visible(kResult));
        EXPECT_EQ(TextAt("ts_part/Me/blocks"), "0");
        EXPECT_EQ(TextAt("ts_part/Me/time"), "0s");
        EXPECT_EQ(TextAt("ts_part/Title/hight/Text"), "0m");
        EXPECT_EQ(logs.Count("UIFreeResult.OnEnable: no free-game result"), 1);
        Send(Global::Colse_UIPanel, std::string(kResult));
    }
}

TEST_F(FreeResultTest, AgainClosesTheResultAndRestartsTheGameAtFieldSpeed) {
    Store(Result(5, 20, 1.5f, "Boy"));
    Open(kResult, "UIFreeResult");
    // Starts after the screen has opened, so its own messages are left out. Game_Over is listened
    // for although it is not expected: the comparison of names below then also proves that it was
    // not sent.
    SentMessages sent({Global::Colse_UIPanel, GameField::Restart, Global::Game_Over});
    Press(kResult, "ts_part/btn_cancel");
    // The order matters too: the result closes before the game restarts.
    EXPECT_EQ(sent.Names(), (std::vector<std::string>{Global::Colse_UIPanel, GameField::Restart}));
    EXPECT_EQ(sent.Bodies(Global::Colse_UIPanel), std::vector<std::string>{kResult});
    EXPECT_FALSE(Visible(kResult));
    EXPECT_TRUE(Visible(kHud));
    // Opening the screen had lowered the speed to 1, so 2 means that the restart brought the
    // field's speed back.
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
}

TEST_F(FreeResultTest, HomeEndsTheGameAndClosesTheGamePanel) {
    Store(Result(5, 20, 1.5f, "Boy"));
    Open(kResult, "UIFreeResult");
    SentMessages sent({Global::Open_UIPanel, Global::Colse_UIPanel, Global::Game_Over, GameField::Restart});
    Press(kResult, "ts_part/btn_home");
    EXPECT_EQ(sent.Bodies(Global::Open_UIPanel), std::vector<std::string>{"UIHome"});
    EXPECT_EQ(sent.Bodies(Global::Game_Over).size(), 1u);
    // Both panels are closed, the result first and then the game panel beneath it.
    EXPECT_EQ(sent.Bodies(Global::Colse_UIPanel), (std::vector<std::string>{kResult, kHud}));
    EXPECT_TRUE(sent.Bodies(GameField::Restart).empty());
    EXPECT_TRUE(Visible("UIHome"));
    EXPECT_FALSE(Visible(kResult));
    EXPECT_FALSE(Visible(kHud));
    // Unlike after a restart, the speed stays normal, as no field is running.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST(FreeResultNames, AnAddressShowsOnlyItsFirstAndLastParts) {
    // The parts are what stands before the first and after the last dot. Without a dot both are
    // the whole text, hence the doubled "localhost", and an empty address leaves the bare stars.
    const std::pair<const char*, const char*> cases[] = {
        {"10.0.0.3", "10***3"}, {"192.168.1.20", "192***20"}, {"", "***"}, {"localhost", "localhost***localhost"}};
    for (const auto& [address, name] : cases) EXPECT_EQ(UIFreeResult::MaskedAddress(address), name) << address;
}

TEST(FigureText, NumbersReadInTheirShortestGeneralForm) {
    // Shortest means the fewest digits that still name the float: 0.1f reads "0.1" and not its
    // longer stored value. Exponents are written out, as in 0.00001, and minus zero loses its
    // sign.
    const std::pair<float, const char*> cases[] = {
        {12.5f, "12.5"},         {3.47f, "3.47"},   {1.25f, "1.25"},   {0.0f, "0"},         {-0.0f, "0"},
        {100.0f, "100"},         {0.1f, "0.1"},     {-2.5f, "-2.5"},   {1234567.0f, "1234567"},
        {1.0e8f, "100000000"},   {1.0e-5f, "0.00001"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(GeneralNumber(value), text) << value;
    EXPECT_EQ(MetresText(3.47f), "3.47m");
    EXPECT_EQ(SecondsText(83), "83s");
}

TEST(FigureText, AValueThatIsNotAFigureShowsAsZeroAndIsLogged) {
    // Neither value has digits to show; the functions must give a zero in their usual format
    // instead of "nan" or "inf".
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        LogCapture logs;
        EXPECT_EQ(GeneralNumber(bad), "0");
        EXPECT_EQ(FixedNumber(bad, 2), "0.00");
        // Two calls, two warnings.
        EXPECT_EQ(logs.CountOfType(LogType::Warning), 2);
    }
}

TEST(FigureText, TheLevelResultShowsTwoDecimalsRoundedAsTheFigureReads) {
    // Rounding follows the decimal reading, not the stored binary value. 1.005f is held as about
    // 1.00499999, which would round to 1.00, but it reads 1.005 and so becomes 1.01. Halves go
    // away from zero, as -1.235 to -1.24 shows, and a result of zero carries no minus.
    const std::pair<float, const char*> metres[] = {
        {12.345f, "12.35 m"}, {0.0f, "0.00 m"},   {-0.0f, "0.00 m"}, {9.995f, "10.00 m"}, {1.005f, "1.01 m"},
        {3.1f, "3.10 m"},     {99.994f, "99.99 m"}, {-0.004f, "0.00 m"}, {-1.235f, "-1.24 m"}, {1234.5f, "1234.50 m"}};
    for (const auto& [value, text] : metres) EXPECT_EQ(LevelMetresText(value), text) << value;
    // Shares are multiplied by 100 and not capped, so 1.3 reads 130.00 %.
    const std::pair<float, const char*> shares[] = {
        {0.5f, "50.00 %"}, {1.0f, "100.00 %"}, {0.0f, "0.00 %"}, {0.123456f, "12.35 %"}, {1.3f, "130.00 %"}};
    for (const auto& [value, text] : shares) EXPECT_EQ(CoverageText(value), text) << value;
    EXPECT_EQ(LevelBlocksText(7), "7 p");
    EXPECT_EQ(LevelBlocksText(0), "0 p");
    // A half rounds up to 3 here, where rounding to the even digit would give 2.
    EXPECT_EQ(FixedNumber(2.5f, 0), "3");
}

}  // namespace
}  // namespace qv::test
