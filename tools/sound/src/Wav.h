#pragma once
// 16-bit PCM WAV files, mono: writing the game's sounds and reading them back in the checks.

#include <cstdint>
#include <string>
#include <vector>

namespace qv::sound {

/// Writes `samples` (-1..1, clamped) as a mono 16-bit PCM WAV file at `rate` samples per second.
/// The file is written under a temporary name and renamed into place. False on a write error.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate);

struct WavData {
    int channels = 0;
    int rate = 0;
    int bitsPerSample = 0;
    int format = 0;  ///< 1 for PCM
    std::vector<int16_t> samples;
};

/// Reads a WAV file written by WriteWav (any PCM file with "fmt " and "data" chunks). False,
/// with `error` set, when the file is missing or its headers do not hold together.
bool ReadWav(const std::string& path, WavData& out, std::string& error);

}  // namespace qv::sound
