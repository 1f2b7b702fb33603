#pragma once
// ByteHelper, StringHelper, TimeHelper, ListHelper, JsonHelper: byte and text conversions, the
// "hh:mm:ss:SSS" time parser, an in-place shuffle and JSON. The conversions and JSON are thin
// fronts over the standard library and nlohmann-json.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/Application.h"
#include "platform/app/RandomSource.h"

namespace qv {

class ByteHelper {
public:
    /// The bytes read as UTF-8 text (kept as they are).
    static std::string Byte2String(const std::vector<uint8_t>& data) { return {data.begin(), data.end()}; }
    /// Reverses the bytes in place and gives the same array back.
    static std::vector<uint8_t>& Flip(std::vector<uint8_t>& data);
    /// Each byte as two upper-case hex digits followed by `separator`, with "\r\n" before bytes
    /// 0, 25, 50 ...
    static std::string Join(const std::vector<uint8_t>& data, const std::string& separator);
};

class StringHelper {
public:
    /// The UTF-8 bytes of the text.
    static std::vector<uint8_t> String2Byte(const std::string& data) { return {data.begin(), data.end()}; }
};

class TimeHelper {
public:
    static constexpr const char* kSyntaxError =
        "The time in the TimeStringToFloat method must be specified using a hh:mm:ss:SSS syntax";
    /// Seconds of an "hh:mm:ss:SSS" text (exactly 12 characters, else std::invalid_argument
    /// with kSyntaxError). A part that is not a number adds nothing.
    static float TimeStringToFloat(const std::string& timeInStringNotation);
};

class ListHelper {
public:
    /// Each element i (but the last) swapped with a random one from i to the end.
    template <class T>
    static void Shuffle(std::vector<T>& ts) {
        Application* app = Application::Current();
        if (!app || ts.size() < 2) return;
        for (size_t i = 0; i + 1 < ts.size(); ++i) {
            const int j = app->Random().Range(static_cast<int>(i), static_cast<int>(ts.size()));
            std::swap(ts[i], ts[static_cast<size_t>(j)]);
        }
    }
};

class JsonHelper {
public:
    template <class T>
    static std::string Serialize(const T& obj) {
        return nlohmann::json(obj).dump();
    }
    /// The parsed value; nothing (no exception) for text that is not JSON.
    static std::optional<nlohmann::json> Deserialize(const std::string& data);
    /// The text as a value of T; nothing when it is not JSON or not of that shape.
    template <class T>
    static std::optional<T> Deserialize(const std::string& data) {
        const auto json = Deserialize(data);
        if (!json) return std::nullopt;
        try {
            return json->get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
};

}  // namespace qv
