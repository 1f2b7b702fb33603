/*
 * Converts animator parameters and transitions to and from JSON. The readers return an error text,
 * empty on success, and each caller passes on the first error it meets. Fields read before an
 * error keep their new values, and an absent optional key leaves its field as it was, so defaults
 * come from the object passed in. The two name tables serve both reading and writing.
 */
#include "platform/anim/AnimatorData.h"

#include <array>
#include <utility>

namespace qv {

namespace {

// Names match exactly, including case. An enumerator without a row here could not be read and
// would be written under the first row's name.
constexpr std::array<std::pair<const char*, AnimatorParameterType>, 4> kTypes{{
    {"float", AnimatorParameterType::Float},
    {"int", AnimatorParameterType::Int},
    {"bool", AnimatorParameterType::Bool},
    {"trigger", AnimatorParameterType::Trigger},
}};

constexpr std::array<std::pair<const char*, AnimatorConditionMode>, 6> kModes{{
    {"if", AnimatorConditionMode::If},
    {"ifnot", AnimatorConditionMode::IfNot},
    {"greater", AnimatorConditionMode::Greater},
    {"less", AnimatorConditionMode::Less},
    {"equals", AnimatorConditionMode::Equals},
    {"notequal", AnimatorConditionMode::NotEqual},
}};

template <class E, size_t N>
bool FromName(const std::array<std::pair<const char*, E>, N>& table, const std::string& name, E& out) {
    for (const auto& [text, value] : table)
        if (name == text) {
            out = value;
            return true;
        }
    return false;
}

// Falls back to the first row for a value not in the table, so the result is never null.
template <class E, size_t N>
const char* NameOf(const std::array<std::pair<const char*, E>, N>& table, E value) {
    for (const auto& [text, v] : table)
        if (v == value) return text;
    return table[0].first;
}

std::string ReadString(const nlohmann::json& j, const char* key, std::string& out, bool required) {
    auto it = j.find(key);
    // An absent optional key leaves `out` alone, which is why callers preload it with a default
    // such as "if" or "bool".
    if (it == j.end()) return required ? std::string(key) + " is missing" : std::string();
    if (!it->is_string()) return std::string(key) + " must be a string";
    out = it->get<std::string>();
    if (required && out.empty()) return std::string(key) + " must not be empty";
    return {};
}

std::string ReadNumber(const nlohmann::json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end()) return {};
    // JSON booleans do not count as numbers, so they are mapped to 1 and 0 here; this lets a bool
    // parameter say "default": true.
    if (it->is_boolean()) {
        out = it->get<bool>() ? 1.0f : 0.0f;
        return {};
    }
    if (!it->is_number()) return std::string(key) + " must be a number";
    out = it->get<float>();
    return {};
}

std::string ReadCondition(const nlohmann::json& j, AnimatorCondition& c) {
    if (!j.is_object()) return "a condition must be an object";
    if (auto err = ReadString(j, "parameter", c.parameter, true); !err.empty()) return err;
    std::string mode = "if";
    if (auto err = ReadString(j, "mode", mode, false); !err.empty()) return err;
    if (!FromName(kModes, mode, c.mode)) return "unknown condition mode '" + mode + "'";
    return ReadNumber(j, "threshold", c.threshold);
}

}  // namespace

std::string FieldCodec<AnimatorParameter>::Read(const nlohmann::json& j, AnimatorParameter& v, FieldReadContext&) {
    if (!j.is_object()) return "a parameter must be an object";
    if (auto err = ReadString(j, "name", v.name, true); !err.empty()) return err;
    std::string type = "bool";
    if (auto err = ReadString(j, "type", type, false); !err.empty()) return err;
    if (!FromName(kTypes, type, v.type)) return "unknown parameter type '" + type + "'";
    return ReadNumber(j, "default", v.defaultValue);
}

nlohmann::json FieldCodec<AnimatorParameter>::Write(const AnimatorParameter& v, const FieldWriteContext&) {
    // The default is written as a number for every type, so true comes back as 1.0, which
    // ReadNumber accepts.
    return {{"name", v.name}, {"type", NameOf(kTypes, v.type)}, {"default", v.defaultValue}};
}

std::string FieldCodec<AnimatorTransition>::Read(const nlohmann::json& j, AnimatorTransition& v, FieldReadContext&) {
    if (!j.is_object()) return "a transition must be an object";
    if (auto err = ReadString(j, "from", v.from, true); !err.empty()) return err;
    if (auto err = ReadString(j, "to", v.to, true); !err.empty()) return err;
    if (auto err = ReadNumber(j, "exitTime", v.exitTime); !err.empty()) return err;
    // Conditions replace those already in `v`; without the clear, reading into a used object would
    // append to them.
    v.conditions.clear();
    if (auto it = j.find("conditions"); it != j.end()) {
        if (!it->is_array()) return "conditions must be a list";
        for (const auto& cj : *it) {
            AnimatorCondition c;
            if (auto err = ReadCondition(cj, c); !err.empty()) return err;
            v.conditions.push_back(std::move(c));
        }
    }
    // With neither, Holds would have nothing to check and the transition would fire on the first
    // update in its source state. An exitTime of 0 is accepted and asks for exactly that.
    if (v.conditions.empty() && v.exitTime < 0)
        return "a transition from '" + v.from + "' to '" + v.to + "' needs conditions or an exitTime";
    return {};
}

nlohmann::json FieldCodec<AnimatorTransition>::Write(const AnimatorTransition& v, const FieldWriteContext&) {
    // Made an array explicitly: a default json value is null, and an empty list written that way
    // would be rejected by Read as not a list.
    nlohmann::json conditions = nlohmann::json::array();
    for (const auto& c : v.conditions)
        conditions.push_back({{"parameter", c.parameter}, {"mode", NameOf(kModes, c.mode)}, {"threshold", c.threshold}});
    return {{"from", v.from}, {"to", v.to}, {"conditions", conditions}, {"exitTime", v.exitTime}};
}

}  // namespace qv
