#pragma once
// AudioClipLibrary: clips known by name, so that templates can name a source's clip. Whoever
// loads sounds (the resource loader) adds them here.
//
// AudioClipRef: a source's clip setting. It holds a clip, or the name of one that is looked up
// in the library when first needed (templates are often read before the sounds are loaded).
//
// Main thread only.

#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/scene/FieldCodec.h"

namespace qv {

class AudioClipLibrary {
public:
    static AudioClipLibrary& Instance();

    /// Registers `clip` under its name, replacing an earlier clip of that name.
    void Add(std::shared_ptr<AudioClip> clip);
    /// The clip of that name, or null.
    std::shared_ptr<AudioClip> Find(const std::string& name) const;
    void Remove(const std::string& name);
    void Clear();

private:
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> m_clips;
};

class AudioClipRef {
public:
    AudioClipRef() = default;
    AudioClipRef(std::shared_ptr<AudioClip> clip) { Set(std::move(clip)); }  // NOLINT: implicit

    void Set(std::shared_ptr<AudioClip> clip);
    /// Names a library clip (resolved on the next Get()).
    void SetName(std::string name);
    const std::string& Name() const { return m_name; }
    /// The clip, looked up by name when not yet known; null (logged once) when the library has
    /// no clip of that name.
    const std::shared_ptr<AudioClip>& Get() const;

private:
    std::string m_name;
    mutable std::shared_ptr<AudioClip> m_clip;
    mutable bool m_reportedMissing = false;
};

/// A clip setting is written in JSON as the clip's name ("" or null for none).
template <>
struct FieldCodec<AudioClipRef> {
    static std::string Read(const nlohmann::json& j, AudioClipRef& v, FieldReadContext&) {
        if (j.is_null()) {
            v.Set(nullptr);
            return {};
        }
        if (!j.is_string()) return "expected a clip name";
        v.SetName(j.get<std::string>());
        return {};
    }
    static nlohmann::json Write(const AudioClipRef& v, const FieldWriteContext&) { return v.Name(); }
    static void Copy(const AudioClipRef& src, AudioClipRef& dst, const CloneMap&) { dst = src; }
};

}  // namespace qv
