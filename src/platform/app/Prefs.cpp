/*
 * Keeps typed values in one map, filled from a JSON file at construction and written back by Save.
 * The setters go through Set, which raises m_dirty only on a real change, and the getters answer
 * from memory. Save sorts the values into one section per kind and clears m_dirty only once the
 * file is written.
 */
#include "platform/app/Prefs.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <nlohmann/json.hpp>

#include "platform/app/FileUtil.h"
#include "platform/app/Log.h"

namespace qv {

namespace {

// The file is {"int": {key: n}, "float": {key: x}, "string": {key: "text"}}.
constexpr const char* kIntSection = "int";
constexpr const char* kFloatSection = "float";
constexpr const char* kStringSection = "string";

// Never wraps: 3000000000 gives nullopt, and so does a number written with a fraction, such as
// 2.0. The unsigned test has to come first because is_number_integer is true for unsigned values
// too; the second branch is left with the negative ones.
std::optional<int> AsInt(const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
    } else if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// Whole numbers are accepted too, so 3 reads as 3.0f. 1e300 is finite as a double but beyond the
// range of float, and casting it would be undefined, so it gives nullopt.
std::optional<float> AsFloat(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

// Does not follow links, so a dangling link counts as existing. A status that fails for another
// reason, such as denied access, is not not_found either and also counts as existing.
bool Exists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

Prefs::Prefs(std::filesystem::path file) : m_file(std::move(file)) { Load(); }

void Prefs::Load() {
    const auto text = ReadWholeFile(m_file);
    // With exceptions off, bad JSON comes back as a discarded value, and a failed read is turned
    // into null. Neither is an object, so both reach the branch below.
    const auto json = text ? nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false)
                           : nlohmann::json();
    if (!json.is_object()) {
        if (!text && !Exists(m_file)) return;  // a first run
        // Kept (never over an earlier copy), so the next save cannot lose what was in it.
        const auto aside = SetFileAside(m_file, ".damaged");
        Log::Error("Prefs.Load: " + m_file.string() + " cannot be read; starting with no preferences" +
                   (aside ? ", the file is kept as " + aside->string() : std::string()));
        return;
    }
    int skipped = 0;
    auto section = [&](const char* name) -> const nlohmann::json* {
        auto it = json.find(name);
        if (it == json.end()) return nullptr;
        // A section of the wrong kind counts as one skipped entry, however much it holds; an
        // absent section is not counted.
        if (!it->is_object()) ++skipped;
        return it->is_object() ? &*it : nullptr;
    };
    // Values go straight into m_values rather than through Set, so loading leaves m_dirty false. A
    // key present in several sections ends up with the value of the last one read: string over
    // float over int.
    if (auto* ints = section(kIntSection)) {
        for (auto& [key, v] : ints->items()) {
            if (auto i = AsInt(v)) m_values[key] = *i;
            else ++skipped;
        }
    }
    if (auto* floats = section(kFloatSection)) {
        for (auto& [key, v] : floats->items()) {
            if (auto f = AsFloat(v)) m_values[key] = *f;
            else ++skipped;
        }
    }
    if (auto* strings = section(kStringSection)) {
        for (auto& [key, v] : strings->items()) {
            if (v.is_string()) m_values[key] = v.get<std::string>();
            else ++skipped;
        }
    }
    if (skipped > 0)
        Log::Warning("Prefs.Load: skipped " + std::to_string(skipped) + " unreadable entries of " +
                     m_file.string());
}

int Prefs::GetInt(const std::string& key, int fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    // Kinds are not converted: a key last set with SetFloat gives the fallback here, even if its
    // value is whole.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : fallback;
}

void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }

void Prefs::SetFloat(const std::string& key, float value) {
    // JSON has no form for these values; the library would write null, which Load would then skip.
    if (!std::isfinite(value)) {
        Log::Error("Prefs.SetFloat: '" + key + "' cannot keep a value that is not finite");
        return;
    }
    Set(key, value);
}

void Prefs::SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }

void Prefs::Set(const std::string& key, Value value) {
    auto it = m_values.find(key);
    // Variants are equal only when they hold the same kind, so replacing the int 1 with the float
    // 1.0 still counts as a change.
    if (it != m_values.end() && it->second == value) return;
    m_values[key] = std::move(value);
    m_dirty = true;
}

void Prefs::DeleteKey(const std::string& key) {
    if (m_values.erase(key) > 0) m_dirty = true;
}

void Prefs::DeleteAll() {
    if (m_values.empty()) return;
    m_values.clear();
    m_dirty = true;
}

bool Prefs::Save() {
    if (!m_dirty) return true;
    nlohmann::json json = {{kIntSection, nlohmann::json::object()},
                           {kFloatSection, nlohmann::json::object()},
                           {kStringSection, nlohmann::json::object()}};
    for (auto& [key, value] : m_values) {
        // A float is widened to double on its way into the JSON, which is exact, so AsFloat can
        // narrow it back to the same value.
        if (auto* i = std::get_if<int>(&value)) json[kIntSection][key] = *i;
        else if (auto* f = std::get_if<float>(&value)) json[kFloatSection][key] = *f;
        else json[kStringSection][key] = std::get<std::string>(value);
    }
    // Invalid UTF-8 in a string is replaced rather than making the whole save fail.
    const auto text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // On failure m_dirty stays true, which is what makes the next Save try again instead of
    // returning early.
    if (!WriteFileAtomically(m_file, text)) return false;
    m_dirty = false;
    return true;
}

}  // namespace qv
