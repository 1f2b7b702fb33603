/*
 * Turns comma-separated text into one key-to-text table per language and answers lookups from the
 * table whose name is current. AddCSVConfig first makes a table for each language in the header,
 * then AddRow fills them cell by cell; Add and SetCurrentLanguage accept only languages that got a
 * table that way. The current language is picked at construction, when no table exists yet, so
 * lookups give the empty text until a table of that name has been read.
 */
#include "data/LocalizationManager.h"

#include <algorithm>
#include <stdexcept>

#include "core/hub/Facade.h"
#include "core/hub/Global.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"

namespace qv {

namespace {

// Lookups return references, so a miss needs a string that outlives the call.
const std::string kNoText;

// Keeps empty pieces and returns at least one: "a,,b" gives "a", "", "b", and "" gives one empty
// string. AddRow relies on this when it reads cells[0].
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

/// A text cell: "@" stands for the comma the table format cannot hold.
std::string CellText(std::string cell) {
    std::replace(cell.begin(), cell.end(), '@', ',');
    return cell;
}

SystemLanguage RunningLanguage() {
    const Application* app = Application::Current();
    return app ? app->Language() : SystemLanguage::English;
}

}  // namespace

LocalizationManager::LocalizationManager() : LocalizationManager(RunningLanguage()) {}

LocalizationManager::LocalizationManager(SystemLanguage deviceLanguage)
    : m_current(LanguageForDevice(deviceLanguage)) {}

std::string LocalizationManager::LanguageForDevice(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified: return "Chinese";
        default: return "English";
    }
}

bool LocalizationManager::CheckCurrentLanguage() const {
    if (!m_current.empty()) return true;
    Log::Warning("LocalizationManager.this: Default language not set");
    return false;
}

const std::string& LocalizationManager::Get(const std::string& key) const {
    if (!CheckCurrentLanguage()) return kNoText;
    return Get(m_current, key);
}

const std::string& LocalizationManager::Get(const std::string& language, const std::string& key) const {
    if (language.empty() || key.empty()) return kNoText;
    const auto table = m_language.find(language);
    if (table == m_language.end()) return kNoText;
    const auto text = table->second.find(key);
    return text == table->second.end() ? kNoText : text->second;
}

std::any LocalizationManager::GetFont() const {
    if (!CheckCurrentLanguage()) return {};
    const auto font = m_fonts.find(m_current);
    return font == m_fonts.end() ? std::any() : font->second;
}

bool LocalizationManager::SetCurrentLanguage(const std::string& language) {
    if (language.empty()) {
        throw std::invalid_argument("LocalizationManager.SetCurrentLanguage: The language set is empty!");
    }
    if (m_language.count(language) == 0) {
        Log::Warning("LocalizationManager.SetCurrentLanguage: Language " + language + " does not exist");
        return false;
    }
    // Set before the message goes out, so a receiver that looks up texts while handling it already
    // gets the new language.
    m_current = language;
    Singleton<Facade>::Current().SendMessage(Global::Language_Switch, std::any(language));
    return true;
}

void LocalizationManager::Add(const std::string& langue, const std::string& name, const std::string& value) {
    const auto table = m_language.find(langue);
    // Replaces an existing text without the warning that AddRow gives.
    if (table != m_language.end()) table->second[name] = CellText(value);
}

void LocalizationManager::AddFont(const std::string& key, std::any font) { m_fonts[key] = std::move(font); }

void LocalizationManager::AddCSVConfig(std::string_view csv) {
    if (csv.empty()) {
        Log::Warning("LocalizationManager.AddCSVConfig: CSV data is empty.");
        return;
    }
    std::string text(csv);
    // Carriage returns go first: a blank line ending in "\r\n" would otherwise be left as "\r" and
    // not count as empty below.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    std::vector<std::string> lines = Split(text, '\n');
    lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
    // A header and at least two rows are required; with fewer lines the tables stay untouched.
    if (lines.size() < 3) {
        Log::Warning("LocalizationManager.AddCSVConfig: CSV is empty by line.");
        return;
    }
    std::vector<std::string> header = Split(lines[0], ',');
    // A trailing comma in the header thus adds no nameless language. The key column and two
    // languages must remain: "key,English" leaves two cells and is refused.
    header.erase(std::remove(header.begin(), header.end(), std::string()), header.end());
    if (header.size() <= 2) {
        Log::Warning("LocalizationManager.AddCSVConfig: Language " + lines[0] + " is empty by column.");
        return;
    }
    for (size_t i = 1; i < header.size(); ++i) {
        // emplace leaves an existing table alone, so a second CSV adds to a language's texts and
        // its name enters m_order only once.
        if (m_language.emplace(header[i], Table()).second) m_order.push_back(header[i]);
    }
    for (size_t row = 1; row < lines.size(); ++row) AddRow(header, Split(lines[row], ','));
}

// Cell i belongs to language header[i], and cell 0 is the key. A row shorter than the header
// leaves the remaining languages unchanged.
void LocalizationManager::AddRow(const std::vector<std::string>& header, const std::vector<std::string>& cells) {
    const std::string& key = cells[0];
    for (size_t i = 1; i < cells.size(); ++i) {
        // With a header of 3 cells and a row of 5, two texts are stored, then one warning reports
        // 5 - 3 = 2 extra and the row ends.
        if (i >= header.size()) {
            Log::Warning("LocalizationManager.AddCSVConfig: The key of " + key + " has " +
                         std::to_string(cells.size() - header.size()) +
                         " more texts than the table has languages; they are left out.");
            return;
        }
        Table& table = m_language[header[i]];
        const auto existing = table.find(key);
        if (existing == table.end()) {
            table.emplace(key, CellText(cells[i]));
            continue;
        }
        Log::Warning("LocalizationManager.AddCSVConfig: The key of " + key + " already exists, the old value is " +
                     existing->second + ", and the new value is " + cells[i] + ".");
        existing->second = CellText(cells[i]);
    }
}

}  // namespace qv
