/*
 * Turns the locale settings of the environment into a SystemLanguage, and a SystemLanguage into
 * its name. DetectSystemLanguage picks one variable and hands its value to LanguageFromLocale,
 * which reduces it to a lower-case language code and looks that up in kCodes. Chinese takes a
 * separate path through ChineseVariant, because there the script or region changes the result. The
 * tables are constant and nothing is cached, so each call works from its arguments alone.
 */
#include "platform/app/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace qv {

namespace {

// One row of the lookup from code to language.
struct LanguageCode {
    // Must be lower case, since it is compared with an already lower-cased code.
    std::string_view code;  ///< ISO 639-1 (and the old codes still seen in locales)
    SystemLanguage language;
};

// Several codes may share a language, as "no", "nb" and "nn" do. "zh" has no row because
// LanguageFromLocale handles it before searching here.
constexpr std::array kCodes = {
    LanguageCode{"af", SystemLanguage::Afrikaans},  LanguageCode{"ar", SystemLanguage::Arabic},
    LanguageCode{"eu", SystemLanguage::Basque},     LanguageCode{"be", SystemLanguage::Belarusian},
    LanguageCode{"bg", SystemLanguage::Bulgarian},  LanguageCode{"ca", SystemLanguage::Catalan},
    LanguageCode{"cs", SystemLanguage::Czech},      LanguageCode{"da", SystemLanguage::Danish},
    LanguageCode{"nl", SystemLanguage::Dutch},      LanguageCode{"en", SystemLanguage::English},
    LanguageCode{"et", SystemLanguage::Estonian},   LanguageCode{"fo", SystemLanguage::Faroese},
    LanguageCode{"fi", SystemLanguage::Finnish},    LanguageCode{"fr", SystemLanguage::French},
    LanguageCode{"de", SystemLanguage::German},     LanguageCode{"el", SystemLanguage::Greek},
    LanguageCode{"he", SystemLanguage::Hebrew},     LanguageCode{"iw", SystemLanguage::Hebrew},
    LanguageCode{"hu", SystemLanguage::Hungarian},  LanguageCode{"is", SystemLanguage::Icelandic},
    LanguageCode{"id", SystemLanguage::Indonesian}, LanguageCode{"in", SystemLanguage::Indonesian},
    LanguageCode{"it", SystemLanguage::Italian},    LanguageCode{"ja", SystemLanguage::Japanese},
    LanguageCode{"ko", SystemLanguage::Korean},     LanguageCode{"lv", SystemLanguage::Latvian},
    LanguageCode{"lt", SystemLanguage::Lithuanian}, LanguageCode{"no", SystemLanguage::Norwegian},
    LanguageCode{"nb", SystemLanguage::Norwegian},  LanguageCode{"nn", SystemLanguage::Norwegian},
    LanguageCode{"pl", SystemLanguage::Polish},     LanguageCode{"pt", SystemLanguage::Portuguese},
    LanguageCode{"ro", SystemLanguage::Romanian},   LanguageCode{"ru", SystemLanguage::Russian},
    LanguageCode{"sh", SystemLanguage::SerboCroatian},
    LanguageCode{"sr", SystemLanguage::SerboCroatian},
    LanguageCode{"hr", SystemLanguage::SerboCroatian},
    LanguageCode{"bs", SystemLanguage::SerboCroatian},
    LanguageCode{"sk", SystemLanguage::Slovak},     LanguageCode{"sl", SystemLanguage::Slovenian},
    LanguageCode{"es", SystemLanguage::Spanish},    LanguageCode{"sv", SystemLanguage::Swedish},
    LanguageCode{"th", SystemLanguage::Thai},       LanguageCode{"tr", SystemLanguage::Turkish},
    LanguageCode{"uk", SystemLanguage::Ukrainian},  LanguageCode{"vi", SystemLanguage::Vietnamese},
    LanguageCode{"hi", SystemLanguage::Hindi},
};

// The count is written out and has to grow with the enum. Too many rows do not compile, while too
// few leave zero-filled ones at the end whose name is a null pointer.
constexpr std::array<std::pair<SystemLanguage, const char*>, 44> kNames = {{
    {SystemLanguage::Afrikaans, "Afrikaans"},   {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Basque, "Basque"},         {SystemLanguage::Belarusian, "Belarusian"},
    {SystemLanguage::Bulgarian, "Bulgarian"},   {SystemLanguage::Catalan, "Catalan"},
    {SystemLanguage::Chinese, "Chinese"},       {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"},         {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::English, "English"},       {SystemLanguage::Estonian, "Estonian"},
    {SystemLanguage::Faroese, "Faroese"},       {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::French, "French"},         {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"},           {SystemLanguage::Hebrew, "Hebrew"},
    {SystemLanguage::Hungarian, "Hungarian"},   {SystemLanguage::Icelandic, "Icelandic"},
    {SystemLanguage::Indonesian, "Indonesian"}, {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},     {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Latvian, "Latvian"},       {SystemLanguage::Lithuanian, "Lithuanian"},
    {SystemLanguage::Norwegian, "Norwegian"},   {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"}, {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"},       {SystemLanguage::SerboCroatian, "SerboCroatian"},
    {SystemLanguage::Slovak, "Slovak"},         {SystemLanguage::Slovenian, "Slovenian"},
    {SystemLanguage::Spanish, "Spanish"},       {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Thai, "Thai"},             {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"},   {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Unknown, "Unknown"},       {SystemLanguage::Hindi, "Hindi"},
}};

// The cast to unsigned char matters: where char is signed, bytes above 127 are negative, and
// tolower is undefined for those.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

/// Chinese: the script subtag decides when present, else the region; bare "zh" stays Chinese.
SystemLanguage ChineseVariant(const std::string& rest) {
    // `rest` is what follows "zh", lower-cased, with '-' already turned into '_'.
    if (rest.starts_with("_hans")) return SystemLanguage::ChineseSimplified;
    // Scripts are tested before regions, so "zh_Hant_CN" is Traditional although its region alone
    // would give Simplified. Matching only the start lets "_hant_hk" pass here.
    if (rest.starts_with("_hant")) return SystemLanguage::ChineseTraditional;
    for (auto region : {"_cn", "_sg"})
        if (rest.starts_with(region)) return SystemLanguage::ChineseSimplified;
    for (auto region : {"_tw", "_hk", "_mo"})
        if (rest.starts_with(region)) return SystemLanguage::ChineseTraditional;
    // Reached with an empty rest, and also with a script or region not listed above.
    return SystemLanguage::Chinese;
}

}  // namespace

// A number outside the enum, for example one cast from a stored integer, also gives "Unknown". The
// result points to a string literal, so it stays valid and must not be freed.
const char* SystemLanguageName(SystemLanguage language) {
    for (auto& [value, name] : kNames)
        if (value == language) return name;
    return "Unknown";
}

// Apart from Chinese, only the language part counts: "pt-BR" becomes "pt_br", then "pt", and gives
// Portuguese.
SystemLanguage LanguageFromLocale(std::string_view locale) {
    // Drop the code set and modifier: "zh_CN.UTF-8@stroke" -> "zh_CN".
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::string name = Lower(locale);
    std::replace(name.begin(), name.end(), '-', '_');
    // Without a '_' find returns npos and the whole name is the code. The code is compared whole,
    // so "fil" does not match "fi", and "C" becomes "c", which has no row.
    const std::string code = name.substr(0, name.find('_'));
    // The code is exactly two characters here, so substr(2) is in range; for a bare "zh" it is
    // empty.
    if (code == "zh") return ChineseVariant(name.substr(2));
    for (auto& entry : kCodes)
        if (entry.code == code) return entry.language;
    return SystemLanguage::Unknown;
}

SystemLanguage DetectSystemLanguage(const EnvironmentLookup& environment) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto value = environment(variable);
        // The first non-empty variable decides, even when its language is not recognised: with
        // LC_ALL=C and LANG=de_DE the result is Unknown, not German.
        if (value && !value->empty()) return LanguageFromLocale(*value);
    }
    return SystemLanguage::Unknown;
}

}  // namespace qv
