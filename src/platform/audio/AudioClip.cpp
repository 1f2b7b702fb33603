/*
 * Turns WAV or OGG bytes into a clip whose length is known at once, while decoding waits for first
 * use. LoadFile reads the file and passes it to LoadMemory, which checks the format, measures the
 * length and may keep a copy of the bytes. Chunk and Music build their mixer objects from that one
 * copy, so the order of calls matters: Music first keeps the bytes for both, while Chunk first
 * drops them and leaves Music with null.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/app/Log.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioProbe.h"

namespace qv {

namespace {

std::shared_ptr<AudioClip> Refuse(const std::string& name, const std::string& why) {
    Log::Warning("AudioClip '" + name + "': " + why + "; not loaded");
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
    const std::string name = std::filesystem::path(path).stem().string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Refuse(name, "no file '" + path + "'");
    std::vector<char> bytes;
    // Reading can throw, for instance when the vector cannot grow; that ends in the same null
    // result as a missing file.
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return Refuse(name, "cannot read '" + path + "'");
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return Refuse(name, "cannot read '" + path + "'");
    } catch (const std::exception& e) {
        return Refuse(name, "cannot read '" + path + "' (" + e.what() + ")");
    }
    return LoadMemory(bytes.data(), bytes.size(), name);
}

std::shared_ptr<AudioClip> AudioClip::LoadMemory(const void* data, size_t size, std::string name) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    const auto kind = audio_probe::KindOf(bytes, size);
    if (!bytes || kind == audio_probe::Kind::Unknown) return Refuse(name, "not a WAV or OGG file");
    // Chunk and Music pass the size to SDL as an int, so a larger one would not survive the cast.
    if (size > static_cast<size_t>(INT32_MAX)) return Refuse(name, "file too large");

    float seconds = 0;
    std::string error;
    const bool ok = kind == audio_probe::Kind::Wav ? audio_probe::WavLength(bytes, size, seconds, error)
                                                   : audio_probe::OggLength(bytes, size, seconds, error);
    if (!ok) return Refuse(name, "cannot decode (" + error + ")");
    // Without a device the clip only keeps time, so its bytes are not needed.
    std::vector<unsigned char> encoded;
    // This is decided once, at load: a clip made while Open() gives false stays silent even if a
    // device appears later.
    if (AudioDevice::Instance().Open()) encoded.assign(bytes, bytes + size);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), seconds, std::move(encoded)));
}

Mix_Chunk* AudioClip::Chunk() const {
    if (m_chunk || m_encoded.empty()) return m_chunk;
    SDL_RWops* rw = SDL_RWFromConstMem(m_encoded.data(), static_cast<int>(m_encoded.size()));
    // The 1 makes the mixer free rw itself, on failure too.
    m_chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!m_chunk) Log::Warning("AudioClip '" + m_name + "': cannot decode (" + Mix_GetError() + "); playing nothing");
    // Swapping with an empty vector gives the memory back, which clear() would not do. An open
    // music stream still reads these bytes, so then they stay.
    if (!m_music) std::vector<unsigned char>().swap(m_encoded);  // decoded or not, the bytes are done with
    return m_chunk;
}

Mix_Music* AudioClip::Music() const {
    // A failed open leaves the bytes in place for Chunk, so the flag is what prevents another try
    // and another log line.
    if (m_music || m_musicFailed || m_encoded.empty()) return m_music;
    // The stream reads the bytes while it plays, so they stay with the clip.
    SDL_RWops* rw = SDL_RWFromConstMem(m_encoded.data(), static_cast<int>(m_encoded.size()));
    m_music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!m_music) {
        m_musicFailed = true;
        Log::Warning("AudioClip '" + m_name + "': cannot stream (" + Mix_GetError() + "); playing nothing");
    }
    return m_music;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds) {
    // A negative or NaN length becomes 0. With no bytes, Chunk and Music return null without
    // logging.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), seconds > 0 ? seconds : 0, {}));
}

// The music is freed here, before m_encoded, which it streams from, is destroyed.
AudioClip::~AudioClip() {
    if (m_chunk) Mix_FreeChunk(m_chunk);  // halts any channel still playing it
    if (m_music) Mix_FreeMusic(m_music);  // halts it if it is the music playing
}

}  // namespace qv
