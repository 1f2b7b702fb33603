#pragma once
// AudioClip: a sound decoded for the audio device, with its name and length. WAV and OGG
// (Vorbis or Opus) files are read, from disk or from memory.
//
// With a device the sound is decoded into the device's format when it is first played: until
// then the clip keeps the file's bytes (a music loop decoded for the device is several times
// larger than its file) and its length from the headers. Played as music it is never decoded
// whole: the mixer streams it from those bytes, which the clip then keeps. Without one (see AudioDevice) a
// clip keeps only its name and length, read from the file's headers, so sources can still keep
// time. Clips are shared (std::shared_ptr): a playing source keeps its clip alive.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace qv {

class AudioClip {
public:
    /// Reads a WAV or OGG file; the clip is named after the file without its folder and
    /// extension. Null, with one log line, when the file is missing or cannot be decoded.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path);
    /// The same from bytes in memory (copied as needed; `data` may be freed afterwards).
    static std::shared_ptr<AudioClip> LoadMemory(const void* data, size_t size, std::string name);
    /// A clip of silence `seconds` long: a stand-in where a sound could not be had.
    static std::shared_ptr<AudioClip> Silent(std::string name, float seconds);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    /// Seconds.
    float Length() const { return m_length; }
    /// The decoded sound (decoded on the first call), or null without a device, for silent
    /// clips and when the file's sound cannot be decoded (logged once).
    Mix_Chunk* Chunk() const;
    /// The clip as a stream for the mixer's music (opened on the first call), or null without
    /// a device, for silent clips and when the file cannot be opened (logged once).
    Mix_Music* Music() const;

private:
    AudioClip(std::string name, float length, std::vector<unsigned char> encoded)
        : m_name(std::move(name)), m_length(length), m_encoded(std::move(encoded)) {}

    std::string m_name;
    float m_length = 0;
    /// The file, kept until it is decoded, or for as long as it is streamed.
    mutable std::vector<unsigned char> m_encoded;
    mutable Mix_Chunk* m_chunk = nullptr;
    mutable Mix_Music* m_music = nullptr;
    mutable bool m_musicFailed = false;
};

}  // namespace qv
