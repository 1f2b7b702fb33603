#pragma once
// AnimClip: a small keyframed animation of the children of a widget, as templates define them
// for the skeletal-animation stand-in (SkeletonGraphic) and the animator stand-in (Animator).
//
// A clip has a name, a duration, a loop flag, channels and events. A channel animates one
// property of one node below the animated node (its path; "" is the node itself):
//   "active"  visibility, held from key to key
//   "scale"   local scale, linear between keys
//   "alpha"   opacity 0..1, linear between keys (written through AnimatedAlpha.h)
// Events carry a name and optional int, float and string values, at a time in the clip.
//
// JSON form (a list of clips is one template setting):
//   {"name": "animation", "duration": 1.2, "loop": false,
//    "channels": [{"target": "Star1", "property": "scale", "keys": [[0, 0], [0.3, 1.2], [0.5, [1, 1, 1]]]},
//                 {"target": "Star1", "property": "active", "keys": [[0, false], [0.1, true]]}],
//    "events": [{"time": 0.3, "name": "star", "int": 1}]}
// "duration" defaults to the last key or event; keys and events may come in any order.
//
// Clip lists are immutable once read and shared between copies of a template.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace qv {

class Node;

enum class AnimProperty : uint8_t { Active, Scale, Alpha };
/// "active", "scale" or "alpha", as clips name them.
const char* AnimPropertyName(AnimProperty property);

struct AnimKey {
    float time = 0;
    Vec3 value;  ///< scale: x, y, z; alpha: x; active: x != 0
    float toNext = 0;  ///< 1 / (next key's time - this time), 0 for the last key (set on reading)
};

struct AnimChannel {
    std::string target;
    AnimProperty property = AnimProperty::Scale;
    std::vector<AnimKey> keys;  ///< sorted by time, never empty once read

    /// Sorts the keys and works out their spans (AnimClipSet does it for every clip).
    void Prepare();
    /// The channel's value at `time` (clamped to its first and last keys).
    Vec3 Sample(float time) const;
};

struct AnimEvent {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct AnimClip {
    std::string name;
    float duration = 0;
    bool loop = false;
    std::vector<AnimChannel> channels;
    std::vector<AnimEvent> events;  ///< sorted by time
    double perSecond = 0;  ///< passes per second, 1 / duration (0 for an empty clip); set by AnimClipSet

    /// Reads one clip; returns an error text, empty on success.
    static std::string FromJson(const nlohmann::json& j, AnimClip& out);
    nlohmann::json ToJson() const;
};

/// The clips of one widget: immutable and shared.
class AnimClipSet {
public:
    AnimClipSet() = default;
    /// Takes clips made in code or read from JSON; their keys are sorted and prepared.
    explicit AnimClipSet(std::vector<AnimClip> clips);

    size_t Count() const { return m_clips ? m_clips->size() : 0; }
    const AnimClip& At(size_t index) const { return (*m_clips)[index]; }
    /// Index of the clip of that name, or -1.
    int IndexOf(std::string_view name) const;

private:
    std::shared_ptr<const std::vector<AnimClip>> m_clips;
};

template <>
struct FieldCodec<AnimClipSet> {
    static std::string Read(const nlohmann::json& j, AnimClipSet& v, FieldReadContext&);
    static nlohmann::json Write(const AnimClipSet& v, const FieldWriteContext&);
    static void Copy(const AnimClipSet& src, AnimClipSet& dst, const CloneMap&) { dst = src; }
};

/// Calls `onEvent(event)` for every event after `from` and up to `to` (seconds into one pass of
/// the clip; a `from` below 0 includes events at 0). `onEvent` returns false to stop; so does
/// this function then.
template <class Fn>
bool ForEachEventBetween(const AnimClip& clip, double from, double to, Fn&& onEvent) {
    for (const auto& e : clip.events) {
        if (e.time > to) break;
        if (e.time > from && !onEvent(e)) return false;  // the listener replaced what was playing
    }
    return true;
}

}  // namespace qv
