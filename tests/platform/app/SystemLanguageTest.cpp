// The system language from locale names and from the locale variables.
#include <gtest/gtest.h>

#include "platform/app/SystemLanguage.h"

namespace qv::test {
namespace {

// Three things are checked: how one locale name maps to a language, that the names and numbers of
// languages stay fixed, and which locale variable wins when several are set. The first and last
// run from tables, where a parameterized test takes one row at a time through GetParam().
// Detection is handed its variables as a table wrapped by EnvironmentFromTable, so a case states
// the whole environment it needs.
struct LocaleCase {
    const char* locale;
    SystemLanguage expected;
};

class LanguageFromLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageFromLocaleTest, MapsLocaleToLanguage) {
    // Comparing names instead of enum values makes a failure readable. The std::string on one side
    // makes this a comparison of text; two C strings would be compared by address.
    EXPECT_EQ(SystemLanguageName(LanguageFromLocale(GetParam().locale)),
              std::string(SystemLanguageName(GetParam().expected)))
        << "locale '" << GetParam().locale << "'";
}

// The rows vary one part of a name at a time: separator "_" or "-", code set after ".", modifier
// after "@", letter case. So "en_GB.ISO-8859-1@euro" must come down to "en", while for Chinese the
// "TW" in "zh_TW.Big5" has to survive the cut. "iw" is the old code for Hebrew, and "xx_YY" has
// the right shape but names no known language.
INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageFromLocaleTest,
    ::testing::Values(
        // Chinese: region or script decides; bare zh stays plain Chinese.
        LocaleCase{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        LocaleCase{"zh_SG", SystemLanguage::ChineseSimplified},
        LocaleCase{"zh-Hans", SystemLanguage::ChineseSimplified},
        LocaleCase{"zh", SystemLanguage::Chinese},
        LocaleCase{"zh.UTF-8", SystemLanguage::Chinese},
        LocaleCase{"zh_TW.Big5", SystemLanguage::ChineseTraditional},
        LocaleCase{"zh_HK", SystemLanguage::ChineseTraditional},
        LocaleCase{"zh_Hant_TW", SystemLanguage::ChineseTraditional},
        // English in any region, any code set or modifier, any letter case.
        LocaleCase{"en", SystemLanguage::English}, LocaleCase{"en_US.UTF-8", SystemLanguage::English},
        LocaleCase{"en_GB.ISO-8859-1@euro", SystemLanguage::English},
        LocaleCase{"EN_au", SystemLanguage::English},
        // Other languages get their own value, old codes included.
        LocaleCase{"fr_FR.UTF-8", SystemLanguage::French}, LocaleCase{"de_DE", SystemLanguage::German},
        LocaleCase{"ja_JP.eucJP", SystemLanguage::Japanese}, LocaleCase{"pt-BR", SystemLanguage::Portuguese},
        LocaleCase{"nb_NO", SystemLanguage::Norwegian}, LocaleCase{"iw_IL", SystemLanguage::Hebrew},
        LocaleCase{"sr_RS@latin", SystemLanguage::SerboCroatian},
        LocaleCase{"hi_IN", SystemLanguage::Hindi},
        // Not a language.
        LocaleCase{"C", SystemLanguage::Unknown}, LocaleCase{"POSIX", SystemLanguage::Unknown},
        LocaleCase{"C.UTF-8", SystemLanguage::Unknown}, LocaleCase{"", SystemLanguage::Unknown},
        LocaleCase{"xx_YY", SystemLanguage::Unknown}));

// The numbers are pinned as well as the names, so adding an enumerator ahead of these, or
// reordering them, fails here.
TEST(SystemLanguageTest, NamesAndNumbersAreFixed) {
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::Unknown), "Unknown");
    EXPECT_EQ(static_cast<int>(SystemLanguage::Chinese), 6);
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseSimplified), 40);
}

struct EnvironmentCase {
    // Becomes part of the test's name through the generator at the end of the suite, so it must be
    // unique and hold only letters, digits or underscores.
    const char* name;
    // A map sorts by key, so the order in which a case lists its variables has no effect;
    // precedence has to come from the detection.
    std::map<std::string, std::string> variables;
    SystemLanguage expected;
};

class DetectSystemLanguageTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(DetectSystemLanguageTest, FollowsLocalePrecedence) {
    EXPECT_EQ(DetectSystemLanguage(EnvironmentFromTable(GetParam().variables)),
              GetParam().expected);
}

// LC_ALL comes before LC_MESSAGES, which comes before LANG. With all three set,
// "AllBeatsEverything" takes zh_TW and gives ChineseTraditional. A variable set to an empty string
// counts as not set, so "EmptyValueSkipped" passes over LC_ALL and reaches fr_FR.
INSTANTIATE_TEST_SUITE_P(
    Variables, DetectSystemLanguageTest,
    ::testing::Values(
        EnvironmentCase{"LangOnly", {{"LANG", "zh_CN.UTF-8"}}, SystemLanguage::ChineseSimplified},
        EnvironmentCase{"MessagesBeatLang",
                        {{"LANG", "de_DE"}, {"LC_MESSAGES", "en_US"}},
                        SystemLanguage::English},
        EnvironmentCase{"AllBeatsEverything",
                        {{"LANG", "de_DE"}, {"LC_MESSAGES", "en_US"}, {"LC_ALL", "zh_TW"}},
                        SystemLanguage::ChineseTraditional},
        EnvironmentCase{"EmptyValueSkipped",
                        {{"LC_ALL", ""}, {"LANG", "fr_FR"}},
                        SystemLanguage::French},
        EnvironmentCase{"NothingSet", {}, SystemLanguage::Unknown}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
