#pragma once
// LocalizationManager: every text the player sees, by key, in the current language, plus one
// font per language. The tables come from a comma-separated text (AddCSVConfig); changing the
// language sends Global::Language_Switch with the new language's name, so visible texts redraw.
//
//   auto& texts = LocalizationManager::Current();
//   label.SetText(texts["tip1"]);
//
// Fonts are kept as opaque handles (whatever the text widgets load; std::any holding it).
// Main thread only.

#include <any>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/hub/Singleton.h"
#include "platform/app/SystemLanguage.h"

namespace qv {

class LocalizationManager : public Singleton<LocalizationManager> {
public:
    /// Starts in the running application's system language (LanguageForDevice); "English"
    /// when no application runs. The tables start empty.
    LocalizationManager();
    explicit LocalizationManager(SystemLanguage deviceLanguage);

    /// "Chinese" for Chinese and simplified Chinese; "English" for everything else,
    /// traditional Chinese included.
    static std::string LanguageForDevice(SystemLanguage language);

    /// The current language's name.
    const std::string& Language() const { return m_current; }

    /// The text for `key` in the current language; "" when the key is empty or missing (not
    /// logged), or the language has no table. With no current language, warns
    /// "LocalizationManager.this: Default language not set" and gives "".
    const std::string& operator[](const std::string& key) const { return Get(key); }
    const std::string& Get(const std::string& key) const;
    /// The text for `key` in `language`; "" when either is empty or missing.
    const std::string& Get(const std::string& language, const std::string& key) const;

    /// The current language's font; empty when it has none. With no current language, warns
    /// as Get does.
    std::any GetFont() const;

    /// The language names, in the order their tables were first read.
    std::vector<std::string> GetLanguages() const { return m_order; }
    std::vector<std::string> GetAllLanguage() const { return m_order; }

    /// Makes `language` current and sends Language_Switch (also when it already was); false
    /// (warned) when there is no table for it. An empty name throws std::invalid_argument.
    bool SetCurrentLanguage(const std::string& language);

    /// Stores `value` ("@" turned into ",") under `name` in an existing table of `langue`;
    /// nothing for a language without a table.
    void Add(const std::string& langue, const std::string& name, const std::string& value);

    /// Reads a language table: a header line "key,<language>,<language>..." then lines
    /// "<key>,<text>,<text>...". Carriage returns are dropped, empty lines skipped, cells are
    /// not trimmed or quoted, "@" in a text stands for a comma. Problems are warned about.
    void AddCSVConfig(std::string_view csv);

    /// Stores the font of language `key`, replacing an earlier one.
    void AddFont(const std::string& key, std::any font);

private:
    using Table = std::unordered_map<std::string, std::string>;

    bool CheckCurrentLanguage() const;
    void AddRow(const std::vector<std::string>& languages, const std::vector<std::string>& cells);

    std::unordered_map<std::string, Table> m_language;
    std::vector<std::string> m_order;
    std::unordered_map<std::string, std::any> m_fonts;
    std::string m_current;
};

}  // namespace qv
