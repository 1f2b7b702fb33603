#pragma once
// SystemLanguage: the language the user's system is set to, read from the locale variables.
// Values are stored as 32-bit integers; their numbers are fixed (new languages go at the end).

#include <string_view>

#include "platform/app/Environment.h"

namespace qv {

enum class SystemLanguage : int {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,  ///< Chinese with no script or region given ("zh")
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
    Hindi = 43,
};

/// The enumerator's name ("ChineseSimplified", "English", "Unknown" ...).
const char* SystemLanguageName(SystemLanguage language);

/// The language of one locale name such as "zh_CN.UTF-8", "en_GB", "pt-BR" or "zh_Hant_TW".
/// "C", "POSIX", empty and unrecognised names give Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale);

/// The system language from the locale variables, in POSIX order of precedence: LC_ALL, then
/// LC_MESSAGES, then LANG (empty values are skipped).
SystemLanguage DetectSystemLanguage(const EnvironmentLookup& environment);

}  // namespace qv
