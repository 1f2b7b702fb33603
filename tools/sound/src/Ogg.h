#pragma once
// Ogg Vorbis files, mono: the music loops are shipped this way (a tenth of their WAV size; the
// game's audio library plays them). Encoded with libvorbisenc at a fixed stream serial, so the
// same samples always give the same file.

#include <string>
#include <vector>

namespace qv::sound {

/// The music loops' quality: about 40 kbit/s for mono at 22 050 Hz, clean for soft synthesised
/// tunes heard through a tablet's speaker.
constexpr float kMusicQuality = 0.3f;

/// Writes `samples` (-1..1, clamped) as a mono Ogg Vorbis file at `rate` samples per second and
/// variable bit rate `quality` (-0.1..1). Written under a temporary name and renamed into place.
/// False on an encoder or write error.
bool WriteOgg(const std::string& path, const std::vector<float>& samples, int rate, float quality);

}  // namespace qv::sound
