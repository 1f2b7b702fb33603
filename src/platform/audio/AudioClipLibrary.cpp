/*
 * Keeps clips in a map by name, and lets a setting hold either a clip or a name resolved through
 * that map on demand. A resolved reference keeps its own share, so removing or replacing the clip
 * in the library does not change it.
 */
#include "platform/audio/AudioClipLibrary.h"

#include "platform/app/Log.h"

namespace qv {

AudioClipLibrary& AudioClipLibrary::Instance() {
    static AudioClipLibrary library;
    return library;
}

void AudioClipLibrary::Add(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    m_clips[clip->Name()] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioClipLibrary::Find(const std::string& name) const {
    auto it = m_clips.find(name);
    return it == m_clips.end() ? nullptr : it->second;
}

void AudioClipLibrary::Remove(const std::string& name) { m_clips.erase(name); }

void AudioClipLibrary::Clear() { m_clips.clear(); }

void AudioClipRef::Set(std::shared_ptr<AudioClip> clip) {
    // The name is read before the clip is moved away.
    m_name = clip ? clip->Name() : std::string();
    m_clip = std::move(clip);
    m_reportedMissing = false;
}

void AudioClipRef::SetName(std::string name) {
    m_name = std::move(name);
    m_clip.reset();
    m_reportedMissing = false;
}

const std::shared_ptr<AudioClip>& AudioClipRef::Get() const {
    // A miss is not remembered, so each call searches again and finds a clip added later; only the
    // warning is held back.
    if (!m_clip && !m_name.empty()) {
        m_clip = AudioClipLibrary::Instance().Find(m_name);
        if (!m_clip && !m_reportedMissing) {
            m_reportedMissing = true;
            Log::Warning("AudioClip '" + m_name + "': no clip of that name is loaded");
        }
    }
    return m_clip;
}

}  // namespace qv
