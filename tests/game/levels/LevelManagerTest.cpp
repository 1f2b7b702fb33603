// Level list and level tables: the list's warnings and faulty rows, display names, colours,
// block entries, the settings of a level table, star bookkeeping with the progress record and
// the current level.
#include <gtest/gtest.h>

#include <map>

#include "core/hub/Facade.h"
#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelTableText.h"
#include "harness/LogCapture.h"

namespace qv::test {
namespace {

// The "@" in the last English name stands for a comma, since a real comma would end the cell:
// "Pyramid@ of Giza" is read back as "Pyramid, of Giza".
const char* const kList =
    "index,continent,id,Chinese,English,country\n"
    "0,asia,great_wall,长城,Great Wall,china\n"
    "1,europe,eiffel,埃菲尔铁塔,Eiffel Tower,france\n"
    "2,africa,pyramid,金字塔,Pyramid@ of Giza,egypt\n";

// Gives each test an empty progress record and a manager fed from texts in memory. A test fills
// the record first, then calls MakeManager and Start, because the manager takes its stars from the
// record while it loads the list.
class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Facade::ResetForTests();
        ConfigManager::Current().gameData = std::make_shared<GameData>();
        auto& texts = LocalizationManager::Current();  // process-wide: tables made once
        if (texts.GetLanguages().empty()) texts.AddCSVConfig("key,Chinese,English\na,A,B\nb,C,D\n");
    }
    // The record is dropped here so that stars added by one test cannot reach the next through the
    // process-wide ConfigManager.
    void TearDown() override {
        ConfigManager::Current().gameData.reset();
        Facade::ResetForTests();
    }

    /// A manager whose tables are the given texts by name.
    LevelManager& MakeManager(std::map<std::string, std::string> tables = {}) {
        // The reader looks into this member on each call, so the texts must be in place before
        // Start. The returned reference lasts until the next MakeManager call or the end of the
        // test.
        tableTexts = std::move(tables);
        manager = std::make_unique<LevelManager>([this](const std::string& name) -> std::optional<std::string> {
            // Counted before the lookup, so a request for a table that does not exist counts as a
            // read too.
            ++reads[name];
            const auto found = tableTexts.find(name);
            if (found == tableTexts.end()) return std::nullopt;
            return found->second;
        });
        return *manager;
    }

    // Turns the callback into a return value, which works only because the manager calls back
    // before GetLevelInfo returns. The flag tells a null answer, which is a valid result, from a
    // callback that never ran.
    std::shared_ptr<const LevelInfo> Info(LevelManager& levels, const std::string& id) {
        std::shared_ptr<const LevelInfo> got;
        bool called = false;
        levels.GetLevelInfo(id, [&](std::shared_ptr<const LevelInfo> info) {
            called = true;
            got = std::move(info);
        });
        EXPECT_TRUE(called);
        return got;
    }

    // Dereferences the record, so it must not be used once a test has reset gameData.
    GameData& Progress() { return *ConfigManager::Current().gameData; }

    LogCapture log;
    // Declared before the manager, as its reader uses both maps: members are destroyed in reverse
    // order, so the manager goes first.
    std::map<std::string, std::string> tableTexts;
    std::map<std::string, int> reads;
    std::unique_ptr<LevelManager> manager;
};

// ---- level list ------------------------------------------------------------------------------

TEST_F(LevelManagerTest, ListGivesNumbersIdsPlacesAndNames) {
    LevelManager& levels = MakeManager({{"LevelConfig", kList}});
    levels.Start();
    ASSERT_EQ(levels.GetLevel().size(), 3u);
    EXPECT_EQ(levels.GetLevel()[1], (std::pair<int32_t, std::string>{1, "eiffel"}));
    EXPECT_EQ(levels[2], "pyramid");
    // A number outside the list gives an empty id, whereas an unknown id asked for its continent
    // gives nullopt.
    EXPECT_EQ(levels[7], "");
    EXPECT_EQ(levels.Continent("eiffel"), "europe");
    EXPECT_EQ(levels.Country("pyramid"), "egypt");
    EXPECT_EQ(levels.Continent("nowhere"), std::nullopt);
    auto& texts = LocalizationManager::Current();
    EXPECT_EQ(texts.Get("Chinese", "great_wall"), "长城");
    EXPECT_EQ(texts.Get("English", "pyramid"), "Pyramid, of Giza");
    EXPECT_EQ(log.Lines().size(), 0u);
}

// One faulty list, the message it must log once, the number of levels that survive, and whether
// loading still got as far as taking over the progress record.
struct ListCase {
    const char* name;
    const char* csv;
    const char* message;
    std::size_t levelsRead;
    bool starsFilled;
};

// An empty text or a header naming only four columns stops the load before the stars are filled; a
// header without rows does not. A fault in a row costs that row alone, so two rows leave one
// level. In IdTwice the cell " a " is trimmed to "a" and therefore clashes with the second row.
const ListCase kListCases[] = {
    {"Empty", "", "LevelManager.LoadLevelConfigByCSV: CSV data is empty.", 0, false},
    {"HeaderOnly", "index,continent,id,Chinese,English,country\r\n\n",
     "LevelManager.LoadLevelConfigByCSV: CSV is empty by line.", 0, true},
    {"FourColumns", "index,continent,id,Chinese,,\n0,asia,a,x\n",
     "LevelManager.LoadLevelConfigByCSV: CSV data is error.", 0, false},
    {"ShortRow", "index,continent,id,Chinese,English,country\n0,asia,a,x,y\n1,asia,b,x,y,c\n",
     "LevelManager.LoadLevelConfigByCSV: length is error.", 1, true},
    {"NumberNotInteger", "index,continent,id,Chinese,English,country\nx,asia,a,x,y,c\n1,asia,b,x,y,c\n",
     "level number is not an integer", 1, true},
    {"NumberTwice", "index,continent,id,Chinese,English,country\n1,asia,a,x,y,c\n1,asia,b,x,y,c\n",
     "level number occurs twice", 1, true},
    {"IdTwice", "index,continent,id,Chinese,English,country\n1,asia, a ,x,y,c\n2,asia,a,x,y,c\n",
     "level id a occurs twice", 1, true},
};

class LevelListCases : public LevelManagerTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(LevelListCases, FaultsAreLoggedAndSkipped) {
    const ListCase& c = GetParam();
    // No list row has the id "old", so GetStarInfo can know it only if the load went on to copy
    // the record.
    Progress().levels.Add(StarData("old"));
    LevelManager& levels = MakeManager();
    // Calls the parser directly instead of Start, so the text under test needs no table behind the
    // reader.
    levels.LoadLevelConfigByCSV(c.csv);
    EXPECT_EQ(log.Count(c.message), 1) << c.csv;
    EXPECT_EQ(levels.GetLevel().size(), c.levelsRead);
    EXPECT_EQ(levels.GetStarInfo("old").has_value(), c.starsFilled);
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, LevelListCases, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- colours and block entries ---------------------------------------------------------------

TEST(HexToColorTest, SixDigitsWithOrWithoutNumberSign) {
    // Each pair of digits is divided by 255: FF gives 1, 80 is 128 and gives about 0.502, and 00
    // gives 0.
    const Color orange{1, 128 / 255.0f, 0, 1};
    EXPECT_EQ(LevelManager::HexToColor("#FF8000"), orange);
    EXPECT_EQ(LevelManager::HexToColor("FF8000"), orange);
    EXPECT_EQ(LevelManager::HexToColor("ff8000cc"), orange);  // alpha digits ignored
    // Capturing starts after the valid colours, so the count of 2 belongs to the two bad ones:
    // four digits, and digits that are not hexadecimal. Both fall back to opaque white.
    LogCapture log;
    EXPECT_EQ(LevelManager::HexToColor("#FF80"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(LevelManager::HexToColor("#GG8000"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(log.Count("LevelManager.HexToColor: not a colour"), 2);
}

TEST(DecimalTest, PointWhateverTheLocaleAndNothingElse) {
    EXPECT_EQ(ParseDecimal("1.5"), 1.5f);
    EXPECT_EQ(ParseDecimal(" -2 "), -2.0f);
    // The whole text has to be a number. Stopping at the comma would turn 1,5 into 1, a wrong
    // value nobody would notice.
    EXPECT_EQ(ParseDecimal("1,5"), std::nullopt);
    EXPECT_EQ(ParseDecimal(""), std::nullopt);
    EXPECT_EQ(ParseDecimal("abc"), std::nullopt);
    EXPECT_EQ(ParseInteger("12"), 12);
    // A fraction is refused, not cut down to 1.
    EXPECT_EQ(ParseInteger("1.2"), std::nullopt);
}

TEST(BlockEntryTest, DefaultsAndEveryKey) {
    LogCapture log;
    // The entry is a CSV cell as it stands in the table: outer quotes, with each inner quote
    // doubled. Unquoted it reads {"block":"square"}. The second argument carries the level and
    // line used in log messages.
    auto plain = ReadBlockEntry(R"("{""block"":""square""}")", {"lv", 3});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->block, "square");
    // Keys that are left out keep their defaults: opaque white, one block, scale 1 and no events.
    EXPECT_EQ(plain->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(plain->num, 1);
    EXPECT_EQ(plain->scale, 1.0f);
    EXPECT_TRUE(plain->events.empty());

    auto full = ReadBlockEntry(
        R"("{""block"":""arch"",""color"":""#FF8000"",""num"":2,""type"":""big"",""scale"":""1.5"",""event"":""move""}")",
        {"lv", 4});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->color, (Color{1, 128 / 255.0f, 0, 1}));
    // In this entry num is a JSON number while scale is a string holding a decimal; both forms are
    // taken.
    EXPECT_EQ(full->num, 2);
    EXPECT_EQ(full->type, "big");
    EXPECT_EQ(full->scale, 1.5f);
    // A single event string becomes a list of one.
    EXPECT_EQ(full->events, std::vector<std::string>{"move"});
    EXPECT_EQ(log.Lines().size(), 0u);
}

// An entry and the end of its message; the test puts the level, the line and "block entry" in
// front.
struct BadEntryCase {
    const char* entry;
    const char* problem;
};

TEST(BlockEntryTest, FaultyEntriesAreLoggedWithLevelAndLine) {
    // The first entry is good JSON but lacks the cell's quotes, the second is an array, and the
    // third breaks off inside a string. The others have one bad value each, which is enough to
    // reject the whole entry. A short colour such as #FFF is refused here, although HexToColor
    // alone would answer white.
    const BadEntryCase cases[] = {
        {R"({"block":"a"})", "is not a quoted cell"},
        {R"("[1,2]")", "is not a JSON object"},
        {R"("{""block"":")", "is not a JSON object"},
        {R"("{""num"":1.5}")", "num is not an integer"},
        {R"("{""color"":""#FFF""}")", "colour is not six hexadecimal digits"},
        {R"("{""scale"":""big""}")", "scale is not a number"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps the expected count at 1.
        LogCapture log;
        EXPECT_EQ(ReadBlockEntry(c.entry, {"pyramid", 7}), std::nullopt) << c.entry;
        EXPECT_EQ(log.Count(std::string("level pyramid line 7: block entry ") + c.problem), 1) << c.entry;
    }
}

// ---- level tables ----------------------------------------------------------------------------

const char* const kTable =
    "id,pyramid\r\n"
    "portrait,1\n"
    "height,3.25\n"
    "num,6\n"
    "similarity,0.8\n"
    "scale,1.5\n"
    "slide,0\n"
    "vernier,0.5\n"
    "fixation,\"{\"\"block\"\":\"\"square\"\",\"\"color\"\":\"\"#FF8000\"\"}\"\n"
    "fixation,\"{\"\"block\"\":\"\"arch\"\",\"\"event\"\":\"\"rotate\"\"}\"\n"
    "special,star\n"
    "special,moon\n";

// Reads a table that uses every key once or more, with a CRLF on its first line. A repeated key
// adds to its list: two fixation rows give two blocks and two special rows give two names, both in
// table order.
TEST_F(LevelManagerTest, LevelTableSetsEveryField) {
    LevelManager& levels = MakeManager({{"LevelConfig", kList}, {"pyramid", kTable}});
    levels.Start();
    auto info = Info(levels, "pyramid");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->id, "pyramid");
    EXPECT_TRUE(info->portrait);
    EXPECT_EQ(info->height, 3.25f);
    EXPECT_EQ(info->num, 6);
    EXPECT_EQ(info->similarity, 0.8f);
    EXPECT_EQ(info->scale, 1.5f);
    EXPECT_FALSE(info->slide);
    EXPECT_EQ(info->vernier, 0.5f);
    ASSERT_EQ(info->fixation.size(), 2u);
    EXPECT_EQ(info->fixation[0].block, "square");
    EXPECT_EQ(info->fixation[1].events, std::vector<std::string>{"rotate"});
    EXPECT_EQ(info->special, (std::vector<std::string>{"star", "moon"}));
    EXPECT_EQ(log.Lines().size(), 0u);

    // Kept after the first read; also found by level number.
    std::shared_ptr<const LevelInfo> byNumber;
    // Number 2 is the pyramid in the list. Comparing the shared pointers shows that the same
    // object comes back, not an equal copy, and the read count shows that the table was not opened
    // again.
    levels.GetLevelInfo(2, [&](auto got) { byNumber = got; });
    EXPECT_EQ(byNumber, info);
    EXPECT_EQ(reads["pyramid"], 1);
}

// A table text, its expected log line and a check on the result. The check is a function because
// each case looks at a different field.
struct TableCase {
    const char* name;
    const char* text;
    const char* logged;  ///< "" for no log line
    std::function<void(const LevelInfo&)> check;
};

// Most faults cost one line, so num is still read as 4 afterwards. A line with three parts is
// different: it ends the reading, so the num line below it is never reached and num stays 0. A
// portrait value of 2 counts as false without a log line.
const TableCase kTableCases[] = {
    {"PortraitTwoIsFalse", "id,a\nportrait,2\n", "", [](const LevelInfo& i) { EXPECT_FALSE(i.portrait); }},
    {"UnknownKeyIsSkipped", "colour,red\nnum,4\n", "level lv line 1: unknown key colour",
     [](const LevelInfo& i) { EXPECT_EQ(i.num, 4); }},
    {"ThreePartsEndTheReading", "height,1,5\nnum,4\n", "level lv line 1: not one key and one value",
     [](const LevelInfo& i) { EXPECT_EQ(i.num, 0); }},
    {"CommaDecimalIsNotANumber", "height,abc\nnum,4\n", "level lv line 1: height is not a number",
     [](const LevelInfo& i) {
         // The refused value leaves height at its default of 0.
         EXPECT_EQ(i.height, 0.0f);
         EXPECT_EQ(i.num, 4);
     }},
    {"FaultyEntrySkippedOthersKept",
     "fixation,\"{\"\"num\"\":\"\"x\"\"}\"\nfixation,\"{\"\"block\"\":\"\"a\"\"}\"\n",
     "level lv line 1: block entry num is not an integer",
     [](const LevelInfo& i) { ASSERT_EQ(i.fixation.size(), 1u); EXPECT_EQ(i.fixation[0].block, "a"); }},
};

class LevelTableCases : public ::testing::TestWithParam<TableCase> {};

TEST_P(LevelTableCases, ReadsOrLogsTheLine) {
    const TableCase& c = GetParam();
    LogCapture log;
    auto info = ReadLevelTable(c.text, "lv");
    // A faulty line still yields a table, not null, and the check below dereferences it.
    ASSERT_TRUE(info);
    c.check(*info);
    if (*c.logged) EXPECT_EQ(log.Count(c.logged), 1);
    else EXPECT_EQ(log.Lines().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, LevelTableCases, ::testing::ValuesIn(kTableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelManagerTest, MissingOrShortTableGivesNothingAndIsTriedAgain) {
    // Two ways to have no table: eiffel has nothing but its id line, and great_wall has no text at
    // all.
    LevelManager& levels = MakeManager({{"LevelConfig", kList}, {"eiffel", "id,eiffel\n"}});
    levels.Start();
    EXPECT_EQ(Info(levels, "eiffel"), nullptr);
    EXPECT_EQ(Info(levels, "eiffel"), nullptr);
    // A failed read is not kept, so the second request goes back to the reader. This differs from
    // a good table, which is read once.
    EXPECT_EQ(reads["eiffel"], 2);
    EXPECT_EQ(Info(levels, "great_wall"), nullptr);
    bool called = false;
    // The flag turns true only if the callback runs with null, so an unknown number must be
    // answered too, not dropped.
    levels.GetLevelInfo(9, [&](auto got) { called = !got; });
    EXPECT_TRUE(called);
}

// ---- stars -----------------------------------------------------------------------------------

TEST_F(LevelManagerTest, StarsStartFromProgressAndOnlyRise) {
    // The record holds two of the three listed levels before Start, which leaves the pyramid as
    // the unplayed one.
    StarData won("great_wall");
    won.star = 3;
    Progress().levels.Add(won);
    StarData second("eiffel");
    second.star = 1;
    Progress().levels.Add(second);
    LevelManager& levels = MakeManager({{"LevelConfig", kList}});
    levels.Start();
    // Three results to tell apart: the recorded stars, 0 for a listed level not yet played, and -1
    // for a number that is not in the list.
    EXPECT_EQ(levels.Star(0), 3);
    EXPECT_EQ(levels.Star(2), 0);
    EXPECT_EQ(levels.Star(5), -1);
    EXPECT_EQ(levels.GetStarInfo("pyramid")->star, 0);
    EXPECT_EQ(Progress().levels.size(), 2u);  // unplayed levels are not added to the record

    levels.SetStarInfo("great_wall", 2);  // fewer: nothing changes
    EXPECT_EQ(levels.Star(0), 3);
    // The order matters as well as the stars: a raised level moves to the end of the record, so
    // staying at index 0 shows that the entry was not touched.
    EXPECT_EQ(Progress().levels[0].id, "great_wall");

    levels.SetStarInfo("great_wall", 3);  // same: nothing changes either
    EXPECT_EQ(Progress().levels[0].id, "great_wall");

    // Eiffel rises from 1 to 2 and is put back at the end, where it already was. Great Wall at 1
    // is below its 3 and ignored. Pyramid rises from 0 to 1 and is added, giving great_wall,
    // eiffel, pyramid.
    levels.SetStarInfo("eiffel", 2);
    levels.SetStarInfo("great_wall", 1);
    levels.SetStarInfo("pyramid", 1);
    ASSERT_EQ(Progress().levels.size(), 3u);
    EXPECT_EQ(Progress().levels[1].id, "eiffel");
    EXPECT_EQ(Progress().levels[1].star, 2);
    EXPECT_EQ(Progress().levels[2].id, "pyramid");

    levels.SetStarInfo("pyramid", 3);  // raised: moves to the end, once
    EXPECT_EQ(Progress().levels.size(), 3u);
    EXPECT_EQ(Progress().levels[2].star, 3);

    levels.Success("pyramid", 1);  // Success also lowers
    EXPECT_EQ(levels.Star(2), 1);
    // An id outside the list must not create an entry in the record.
    levels.SetStarInfo("unknown", 3);
    EXPECT_EQ(Progress().levels.size(), 3u);
}

TEST_F(LevelManagerTest, CurrentLevelIsTheFirstWithoutStars) {
    StarData won("great_wall");
    won.star = 3;
    Progress().levels.Add(won);
    LevelManager& levels = MakeManager({{"LevelConfig", kList}});
    levels.Start();
    // Great Wall, number 0, has stars, so the answer is number 1.
    EXPECT_EQ(levels.GetCurrentLevel(), 1);
    levels.SetStarInfo("eiffel", 1);
    levels.SetStarInfo("pyramid", 2);
    // With stars on every level the result is 3, one past the last number in the list, so callers
    // have to expect a number without a level.
    EXPECT_EQ(levels.GetCurrentLevel(), 3);
}

TEST_F(LevelManagerTest, WithoutProgressRecordLevelsStillHaveStars) {
    // Undoes part of SetUp before the manager exists, so both loading and setting stars run
    // without a record. The stars then live in the manager alone.
    ConfigManager::Current().gameData.reset();
    LevelManager& levels = MakeManager({{"LevelConfig", kList}});
    levels.Start();
    EXPECT_EQ(levels.Star(1), 0);
    levels.SetStarInfo("eiffel", 2);
    EXPECT_EQ(levels.Star(1), 2);
    EXPECT_EQ(log.Count("no progress record"), 2);
}

}  // namespace
}  // namespace qv::test
