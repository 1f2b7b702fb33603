#pragma once
// Reading a sound file's kind and length from its headers, without an audio device. Used when
// no device is open, so that clips still know how long they play.

#include <cstddef>
#include <string>

namespace qv::audio_probe {

enum class Kind { Unknown, Wav, Ogg };

/// The container, from the first bytes ("RIFF....WAVE" or "OggS").
Kind KindOf(const unsigned char* data, size_t size);

/// Seconds of sound in a WAV file; false (with `error` set) when it cannot be read.
bool WavLength(const unsigned char* data, size_t size, float& seconds, std::string& error);

/// Seconds of sound in an Ogg Vorbis or Ogg Opus file, from its identification header and the
/// position of its last page; false (with `error` set) when the stream is not one of those.
bool OggLength(const unsigned char* data, size_t size, float& seconds, std::string& error);

}  // namespace qv::audio_probe
