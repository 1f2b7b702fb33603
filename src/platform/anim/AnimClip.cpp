/*
 * Reads, checks, writes and samples keyframed clips. FieldCodec's Read hands each list element to
 * AnimClip::FromJson, whose helpers return an error text, empty for success; the first error ends
 * the reading. The AnimClipSet constructor then prepares the clips and shares them as const.
 * Sample relies on Prepare having run since the keys last changed, because it uses their order and
 * toNext.
 */
#include "platform/anim/AnimClip.h"

#include <algorithm>


namespace qv {

namespace {

// Names are compared through AnimPropertyName, so reading and writing share one spelling. A new
// property must also join this list, or its name is refused.
bool ParseProperty(const std::string& text, AnimProperty& out) {
    for (AnimProperty p : {AnimProperty::Active, AnimProperty::Scale, AnimProperty::Alpha})
        if (text == AnimPropertyName(p)) {
            out = p;
            return true;
        }
    return false;
}

// Packs a value into a Vec3 by property: active as 1 or 0 in x, alpha in x, scale in all three.
// Alpha is not clamped here; WriteAlpha does that when the pose is applied.
std::string ReadKeyValue(const nlohmann::json& j, AnimProperty property, Vec3& out) {
    switch (property) {
        case AnimProperty::Active:
            if (j.is_boolean()) out = {j.get<bool>() ? 1.0f : 0.0f, 0, 0};
            else if (j.is_number()) out = {j.get<float>() != 0 ? 1.0f : 0.0f, 0, 0};
            else return "an active key needs true or false";
            return {};
        case AnimProperty::Alpha:
            if (!j.is_number()) return "an alpha key needs a number";
            out = {j.get<float>(), 0, 0};
            return {};
        case AnimProperty::Scale:
            if (j.is_number()) {
                const float s = j.get<float>();
                out = {s, s, s};
                return {};
            }
            if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
                // z starts at 1, so [2, 3] becomes (2, 3, 1).
                float f[3] = {1, 1, 1};
                for (size_t i = 0; i < j.size(); ++i) {
                    if (!j[i].is_number()) return "a scale key needs numbers";
                    f[i] = j[i].get<float>();
                }
                out = {f[0], f[1], f[2]};
                return {};
            }
            return "a scale key needs a number or [x, y(, z)]";
    }
    return "unknown property";
}

std::string ReadChannel(const nlohmann::json& j, AnimChannel& out) {
    if (!j.is_object()) return "expected an object";
    out.target = j.value("target", std::string());
    const auto prop = j.find("property");
    if (prop == j.end() || !prop->is_string() || !ParseProperty(prop->get<std::string>(), out.property))
        return "property must be \"active\", \"scale\" or \"alpha\"";
    const auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty()) return "keys must be a non-empty list";
    for (const auto& k : *keys) {
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || k[0].get<float>() < 0)
            return "each key is [time >= 0, value]";
        AnimKey key;
        key.time = k[0].get<float>();
        if (auto err = ReadKeyValue(k[1], out.property, key.value); !err.empty()) return err;
        out.keys.push_back(key);
    }
    // Sorting here lets FromJson take keys.back() as the latest key when it works out the
    // duration.
    out.Prepare();
    return {};
}

std::string ReadEvent(const nlohmann::json& j, AnimEvent& out) {
    if (!j.is_object()) return "expected an object";
    const auto time = j.find("time");
    if (time == j.end() || !time->is_number() || time->get<float>() < 0) return "time must be a number >= 0";
    out.time = time->get<float>();
    const auto name = j.find("name");
    if (name == j.end() || !name->is_string()) return "name must be a string";
    out.name = name->get<std::string>();
    if (auto v = j.find("int"); v != j.end()) {
        if (!v->is_number_integer()) return "int must be an integer";
        out.intValue = v->get<int>();
    }
    if (auto v = j.find("float"); v != j.end()) {
        if (!v->is_number()) return "float must be a number";
        out.floatValue = v->get<float>();
    }
    if (auto v = j.find("string"); v != j.end()) {
        if (!v->is_string()) return "string must be a string";
        out.stringValue = v->get<std::string>();
    }
    return {};
}

nlohmann::json KeyValueToJson(AnimProperty p, Vec3 v) {
    switch (p) {
        case AnimProperty::Active: return v.x != 0;
        case AnimProperty::Alpha: return v.x;
        case AnimProperty::Scale: return {v.x, v.y, v.z};
    }
    return nullptr;
}

}  // namespace

const char* AnimPropertyName(AnimProperty p) {
    switch (p) {
        case AnimProperty::Active: return "active";
        case AnimProperty::Scale: return "scale";
        case AnimProperty::Alpha: return "alpha";
    }
    return "scale";
}

void AnimChannel::Prepare() {
    // The stable sort keeps keys of the same time in the order given, so two keys at one moment
    // between others make a step: Sample goes on from the later one.
    std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    for (size_t i = 0; i < keys.size(); ++i) {
        // Keys at 0, 0.3 and 0.5 get 1 / 0.3, 1 / 0.2 = 5 and 0. Two keys at one time also get 0,
        // which avoids a division by zero.
        const float span = i + 1 < keys.size() ? keys[i + 1].time - keys[i].time : 0.0f;
        keys[i].toNext = span > 0 ? 1.0f / span : 0.0f;
    }
}

Vec3 AnimChannel::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    // Past this point the time lies before the last key, so the search below must stop inside the
    // list, and there are at least two keys.
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; keys are few, so a plain search is as quick as any.
    size_t next = 1;
    while (keys[next].time <= time) ++next;
    const AnimKey& a = keys[next - 1];
    const AnimKey& b = keys[next];
    // A blend from 0 to 1 would be non-zero at once, and ApplyPose would show the node too early.
    if (property == AnimProperty::Active) return a.value;
    // With scale 1.2 at 0.3 and 1 at 0.5, time 0.4 gives a factor of 0.1 * 5 = 0.5 and a scale of
    // 1.1.
    return a.value + (b.value - a.value) * ((time - a.time) * a.toNext);
}

// Fills `out` as it goes, so after an error it holds a half-read clip that the caller must drop.
// perSecond stays 0 until the clip enters an AnimClipSet.
std::string AnimClip::FromJson(const nlohmann::json& j, AnimClip& out) {
    if (!j.is_object()) return "a clip must be an object";
    const auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) return "a clip needs a name";
    out.name = name->get<std::string>();
    const std::string where = "clip '" + out.name + "': ";
    if (auto loop = j.find("loop"); loop != j.end()) {
        if (!loop->is_boolean()) return where + "loop must be true or false";
        out.loop = loop->get<bool>();
    }
    if (auto channels = j.find("channels"); channels != j.end()) {
        if (!channels->is_array()) return where + "channels must be a list";
        for (size_t i = 0; i < channels->size(); ++i) {
            AnimChannel c;
            if (auto err = ReadChannel((*channels)[i], c); !err.empty())
                return where + "channel " + std::to_string(i) + ": " + err;
            out.channels.push_back(std::move(c));
        }
    }
    if (auto events = j.find("events"); events != j.end()) {
        if (!events->is_array()) return where + "events must be a list";
        for (size_t i = 0; i < events->size(); ++i) {
            AnimEvent e;
            if (auto err = ReadEvent((*events)[i], e); !err.empty())
                return where + "event " + std::to_string(i) + ": " + err;
            out.events.push_back(std::move(e));
        }
        std::stable_sort(out.events.begin(), out.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    }
    float last = 0;
    // ReadChannel refuses an empty key list, so keys.back() exists. A last key at 0.5 and an event
    // at 0.8 give a duration of 0.8.
    for (const auto& c : out.channels) last = std::max(last, c.keys.back().time);
    for (const auto& e : out.events) last = std::max(last, e.time);
    out.duration = last;
    if (auto duration = j.find("duration"); duration != j.end()) {
        if (!duration->is_number() || duration->get<float>() < 0) return where + "duration must be a number >= 0";
        // A given duration may be shorter than the last key or event; playback then does not reach
        // what lies beyond it.
        out.duration = duration->get<float>();
    }
    return {};
}

nlohmann::json AnimClip::ToJson() const {
    nlohmann::json channelList = nlohmann::json::array();
    for (const auto& c : channels) {
        nlohmann::json keyList = nlohmann::json::array();
        for (const auto& k : c.keys) keyList.push_back({k.time, KeyValueToJson(c.property, k.value)});
        channelList.push_back({{"target", c.target}, {"property", AnimPropertyName(c.property)}, {"keys", keyList}});
    }
    nlohmann::json eventList = nlohmann::json::array();
    for (const auto& e : events)
        eventList.push_back({{"time", e.time}, {"name", e.name}, {"int", e.intValue},
                             {"float", e.floatValue}, {"string", e.stringValue}});
    return {{"name", name}, {"duration", duration}, {"loop", loop}, {"channels", channelList},
            {"events", eventList}};
}

AnimClipSet::AnimClipSet(std::vector<AnimClip> clips) {
    for (auto& clip : clips) {
        for (auto& channel : clip.channels) channel.Prepare();
        std::stable_sort(clip.events.begin(), clip.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
        // PassOf multiplies by this instead of dividing, and 0 keeps an empty clip in pass 0.
        clip.perSecond = clip.duration > 0 ? 1.0 / clip.duration : 0.0;
    }
    // The list is const from here on, so pointers to its clips, such as the one in a TrackEntry,
    // stay good while a set still shares it.
    m_clips = std::make_shared<const std::vector<AnimClip>>(std::move(clips));
}

int AnimClipSet::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < Count(); ++i)
        if (At(i).name == name) return static_cast<int>(i);
    return -1;
}

std::string FieldCodec<AnimClipSet>::Read(const nlohmann::json& j, AnimClipSet& v, FieldReadContext&) {
    if (!j.is_array()) return "expected a list of clips";
    std::vector<AnimClip> clips(j.size());
    for (size_t i = 0; i < j.size(); ++i)
        if (auto err = AnimClip::FromJson(j[i], clips[i]); !err.empty()) return err;
    // IndexOf returns the first match, so a second clip of the same name could not be found by
    // name.
    for (size_t i = 1; i < clips.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (clips[k].name == clips[i].name) return "two clips are named '" + clips[i].name + "'";
    // Assigned only once every clip has passed, so a failed read leaves `v` as it was.
    v = AnimClipSet(std::move(clips));
    return {};
}

nlohmann::json FieldCodec<AnimClipSet>::Write(const AnimClipSet& v, const FieldWriteContext&) {
    nlohmann::json out = nlohmann::json::array();
    for (size_t i = 0; i < v.Count(); ++i) out.push_back(v.At(i).ToJson());
    return out;
}

}  // namespace qv
