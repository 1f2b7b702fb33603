// Localisation tables: reading the language text with its warnings, look-ups, fonts, the
// initial language from the device and Language_Switch on every successful change.
#include <gtest/gtest.h>

#include "core/hub/DelMessageDelivery.h"
#include "core/hub/Facade.h"
#include "core/hub/Global.h"
#include "data/LocalizationManager.h"
#include "harness/LogCapture.h"
#include "harness/TestHarness.h"

namespace qv::test {
namespace {

// Feeds CSV text to a LocalizationManager and checks the stored texts, the exact warnings and the
// messages sent through the hub. The shared fixture holds the manager, captures the log and
// records the bodies of Language_Switch messages, so a test can assert that something happened as
// well as that nothing was logged or sent. Two table-driven suites reuse the fixture for refused
// tables and for single cells, while the device-language tests build their own managers without
// it. This table is as small as an accepted one gets: two languages in the header and two text
// lines.
const char* const kTable = "key,Chinese,English\nhello,A,B\nbye,C,D\n";

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset first, then register: the listener has to join the hub that the test itself will
        // use.
        Facade::ResetForTests();
        Singleton<Facade>::Current().RegisterListener(
            Global::Language_Switch, DelMessageDelivery::Make(this, "switch", [this](IMessage& m) {
                // any_cast throws std::bad_any_cast for another body type, so recording the
                // message also checks that the language name travels as a std::string.
                switches.push_back(std::any_cast<std::string>(m.Body()));
            }));
    }
    // The listener holds `this`. GoogleTest runs TearDown before it destroys the fixture, so the
    // hub is reset while switches still exists.
    void TearDown() override { Facade::ResetForTests(); }

    // The explicit device language makes the start independent of any running application. Members
    // are built before SetUp registers the listener, so switches holds nothing from the
    // construction.
    LocalizationManager texts{SystemLanguage::English};
    LogCapture log;
    std::vector<std::string> switches;
};

// ---- reading tables --------------------------------------------------------------------------

TEST_F(LocalizationTest, EachColumnFillsItsLanguage) {
    texts.AddCSVConfig(kTable);
    EXPECT_EQ(texts.GetAllLanguage(), (std::vector<std::string>{"Chinese", "English"}));
    EXPECT_EQ(texts.Get("Chinese", "hello"), "A");
    EXPECT_EQ(texts.Get("Chinese", "bye"), "C");
    EXPECT_EQ(texts.Get("English", "hello"), "B");
    EXPECT_EQ(texts.Get("English", "bye"), "D");
    EXPECT_EQ(log.Lines().size(), 0u);
}

// One table that must be refused as a whole. The warning is the complete message, not a fragment,
// and the name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
struct RejectedCase {
    const char* name;
    const char* csv;
    const char* warning;
};

// A table needs two languages in its header and two text lines below it. OneTextLine has a single
// text line and OnlyBlankLines has nothing but line ends, so both get the line warning. Empty
// header cells are not languages: "key,,Chinese," still counts as one, and the warning quotes that
// header as it was written.
const RejectedCase kRejected[] = {
    {"Empty", "", "LocalizationManager.AddCSVConfig: CSV data is empty."},
    {"OneTextLine", "key,Chinese,English\nhello,A,B\n", "LocalizationManager.AddCSVConfig: CSV is empty by line."},
    {"OnlyBlankLines", "\r\n\n\r\n", "LocalizationManager.AddCSVConfig: CSV is empty by line."},
    {"OneLanguage", "key,Chinese\nhello,A\nbye,C\n",
     "LocalizationManager.AddCSVConfig: Language key,Chinese is empty by column."},
    {"OneLanguageAndEmptyCells", "key,,Chinese,\nhello,A\nbye,C\n",
     "LocalizationManager.AddCSVConfig: Language key,,Chinese, is empty by column."},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class RejectedTableTest : public LocalizationTest, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(RejectedTableTest, IsWarnedAndAddsNothing) {
    texts.AddCSVConfig(GetParam().csv);
    EXPECT_TRUE(texts.GetAllLanguage().empty());
    // ASSERT rather than EXPECT, because the next lines index the first entry and must not run on
    // an empty log.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message, GetParam().warning);
    EXPECT_EQ(log.Lines()[0].type, LogType::Warning);
}

INSTANTIATE_TEST_SUITE_P(Tables, RejectedTableTest, ::testing::ValuesIn(kRejected),
                         [](const auto& info) { return std::string(info.param.name); });

struct CellCase {
    const char* name;
    const char* csv;
    const char* language;
    const char* key;
    const char* text;
};

// Each case loads its csv and looks up one text. In AtSignIsAComma the cell one@two is stored as
// "one,two", which is how a text gets a comma although commas separate the cells. With \r\n line
// ends the last cell must come back as "D" without the carriage return. In the last case the C++
// literal a\\nb is a backslash followed by n, and both characters are kept.
const CellCase kCells[] = {
    {"AtSignIsAComma", "key,Chinese,English\nhello,one@two,B\nbye,C,D", "Chinese", "hello", "one,two"},
    {"CarriageReturnsAndBlankLines", "key,Chinese,English\r\n\r\nhello,A,B\r\n\r\nbye,C,D\r\n", "English", "bye", "D"},
    {"CellsAreNotTrimmed", "key,Chinese,English\nhello, A ,B\nbye,C,D", "Chinese", "hello", " A "},
    {"EmptyCellsAreTexts", "key,Chinese,English\nhello,,B\nbye,C,D", "Chinese", "hello", ""},
    {"ShortLineFillsTheFirstLanguages", "key,Chinese,English\nhello,A\nbye,C,D", "English", "hello", ""},
    {"EscapedLineBreakStaysAsWritten", "key,Chinese,English\ntip1,a\\nb,B\nbye,C,D", "Chinese", "tip1", "a\\nb"},
};

class CellTest : public LocalizationTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(CellTest, IsStoredAsTheTableMeansIt) {
    texts.AddCSVConfig(GetParam().csv);
    EXPECT_EQ(texts.Get(GetParam().language, GetParam().key), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cells, CellTest, ::testing::ValuesIn(kCells),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationTest, ARepeatedKeyReplacesTheTextAndWarnsWithBoth) {
    // The second hello line hits both languages, so there is one warning per language. The warning
    // shows the new cell as written, X@Y, while the stored text already has its comma, X,Y.
    texts.AddCSVConfig("key,Chinese,English\nhello,A,B\nhello,X@Y,Z\n");
    EXPECT_EQ(texts.Get("Chinese", "hello"), "X,Y");
    EXPECT_EQ(texts.Get("English", "hello"), "Z");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].message,
              "LocalizationManager.AddCSVConfig: The key of hello already exists, the old value is A, "
              "and the new value is X@Y.");
    EXPECT_EQ(log.Lines()[1].message,
              "LocalizationManager.AddCSVConfig: The key of hello already exists, the old value is B, "
              "and the new value is Z.");
}

TEST_F(LocalizationTest, TextsBeyondTheLanguagesAreLeftOutWithAWarning) {
    // The header names two languages and the hello line carries three texts, hence "1 more". The
    // surplus text is dropped and the rest of the line is kept.
    texts.AddCSVConfig("key,Chinese,English\nhello,A,B,extra\nbye,C,D\n");
    EXPECT_EQ(texts.Get("English", "hello"), "B");
    EXPECT_EQ(log.Count("The key of hello has 1 more texts than the table has languages"), 1);
}

TEST_F(LocalizationTest, ALaterTableExtendsTheEarlierOnes) {
    texts.AddCSVConfig(kTable);
    // English is in both tables: its older texts stay, the new keys join them, and it is not
    // listed twice. French goes to the end of the list. The first header cell is "id" here and
    // "key" before, and neither turns up as a language.
    texts.AddCSVConfig("id,English,French\n1001,Tower,Tour\n1002,Bridge,Pont\n");
    EXPECT_EQ(texts.GetAllLanguage(), (std::vector<std::string>{"Chinese", "English", "French"}));
    EXPECT_EQ(texts.GetLanguages(), texts.GetAllLanguage());
    EXPECT_EQ(texts.Get("English", "hello"), "B");
    EXPECT_EQ(texts.Get("English", "1002"), "Bridge");
}

TEST_F(LocalizationTest, AddStoresOnlyIntoAnExistingTable) {
    texts.AddCSVConfig(kTable);
    // Add turns @ into a comma just as the table reader does.
    texts.Add("English", "1001", "Tower@ tall");
    texts.Add("English", "hello", "Hi");  // replaces without a log
    // French has no table yet. Add neither creates one nor logs, so the look-up below gives "" and
    // the number of languages stays 2.
    texts.Add("French", "1001", "Tour");
    EXPECT_EQ(texts.Get("English", "1001"), "Tower, tall");
    EXPECT_EQ(texts.Get("English", "hello"), "Hi");
    EXPECT_EQ(texts.Get("French", "1001"), "");
    EXPECT_EQ(texts.GetAllLanguage().size(), 2u);
    EXPECT_EQ(log.Lines().size(), 0u);
}

// ---- look-ups --------------------------------------------------------------------------------

TEST_F(LocalizationTest, LookUpsInTheCurrentLanguage) {
    texts.AddCSVConfig(kTable);
    ASSERT_TRUE(texts.SetCurrentLanguage("Chinese"));
    EXPECT_EQ(texts["hello"], "A");
    // A missing key, an empty key and an unknown language all give "" without a warning, so
    // callers can't tell a missing text from an empty one.
    EXPECT_EQ(texts["missing"], "");
    EXPECT_EQ(texts[""], "");
    EXPECT_EQ(texts.Get("", "hello"), "");
    EXPECT_EQ(texts.Get("German", "hello"), "");
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(LocalizationTest, ALanguageWithoutATableGivesEmptyTexts) {
    // The device language is current before any table is read.
    EXPECT_EQ(texts.Language(), "English");
    EXPECT_EQ(texts["hello"], "");
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(LocalizationTest, FontsFollowTheCurrentLanguage) {
    texts.AddCSVConfig(kTable);
    texts.AddFont("Chinese", std::string("wqy-microhei"));
    texts.AddFont("English", std::string("first"));
    // A second font for the same language replaces the first.
    texts.AddFont("English", std::string("rounded"));
    EXPECT_EQ(std::any_cast<std::string>(texts.GetFont()), "rounded");
    texts.SetCurrentLanguage("Chinese");
    EXPECT_EQ(std::any_cast<std::string>(texts.GetFont()), "wqy-microhei");
}

TEST_F(LocalizationTest, NoFontForTheLanguageIsEmpty) {
    // The result is an empty std::any, so callers must test has_value before any_cast, which would
    // throw on it.
    EXPECT_FALSE(texts.GetFont().has_value());
    EXPECT_EQ(log.Lines().size(), 0u);
}

// ---- changing the language -------------------------------------------------------------------

TEST_F(LocalizationTest, ChangingTheLanguageSendsItsName) {
    texts.AddCSVConfig(kTable);
    EXPECT_TRUE(texts.SetCurrentLanguage("Chinese"));
    EXPECT_TRUE(texts.SetCurrentLanguage("Chinese"));  // unchanged, still announced
    EXPECT_TRUE(texts.SetCurrentLanguage("English"));
    EXPECT_EQ(texts.Language(), "English");
    EXPECT_EQ(switches, (std::vector<std::string>{"Chinese", "Chinese", "English"}));
}

TEST_F(LocalizationTest, AnUnknownLanguageIsRefusedQuietlyForTheHub) {
    texts.AddCSVConfig(kTable);
    texts.SetCurrentLanguage("Chinese");
    // Forgets the "Chinese" message of the set-up step, so that an empty list below proves the
    // refused change sent nothing.
    switches.clear();
    EXPECT_FALSE(texts.SetCurrentLanguage("French"));
    EXPECT_EQ(texts.Language(), "Chinese");
    EXPECT_TRUE(switches.empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message, "LocalizationManager.SetCurrentLanguage: Language French does not exist");
}

TEST_F(LocalizationTest, WithoutTablesSettingTheLanguageFailsWithAWarning) {
    EXPECT_FALSE(texts.SetCurrentLanguage("English"));
    EXPECT_EQ(log.Count("Language English does not exist"), 1);
}

TEST_F(LocalizationTest, AnEmptyLanguageIsAnArgumentError) {
    try {
        texts.SetCurrentLanguage("");
        // Reached only if nothing was thrown; FAIL also leaves the test. The try block is there
        // instead of EXPECT_THROW because the message text is compared too.
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "LocalizationManager.SetCurrentLanguage: The language set is empty!");
    }
    EXPECT_TRUE(switches.empty());
}

// ---- the device language ---------------------------------------------------------------------

struct DeviceCase {
    SystemLanguage device;
    const char* language;
};

// Needs neither the hub nor a log, so it does not build on LocalizationTest.
class DeviceLanguageTest : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceLanguageTest, ChineseOrSimplifiedChineseElseEnglish) {
    EXPECT_EQ(LocalizationManager::LanguageForDevice(GetParam().device), GetParam().language);
    // The constructor must agree with the static mapping. ChineseTraditional, for example, gives
    // "English" in both.
    EXPECT_EQ(LocalizationManager(GetParam().device).Language(), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceLanguageTest,
    ::testing::Values(DeviceCase{SystemLanguage::Chinese, "Chinese"},
                      DeviceCase{SystemLanguage::ChineseSimplified, "Chinese"},
                      DeviceCase{SystemLanguage::ChineseTraditional, "English"},
                      DeviceCase{SystemLanguage::English, "English"},
                      DeviceCase{SystemLanguage::French, "English"},
                      DeviceCase{SystemLanguage::Japanese, "English"},
                      DeviceCase{SystemLanguage::Unknown, "English"}));

TEST(DeviceLanguageAppTest, TheRunningApplicationsLanguageIsTheStart) {
    // The harness has to exist before the manager, whose default constructor is given no language
    // and takes the application's.
    TestHarness h;  // English locale
    EXPECT_EQ(LocalizationManager().Language(), "English");
}

}  // namespace
}  // namespace qv::test
