/*
 * Writes mono 16-bit PCM WAV files and reads 16-bit ones back. Both directions go through the
 * small byte helpers, which fix the little-endian order whatever the machine. WriteWav builds the
 * whole file in memory and renames it into place; ReadWav loads the whole file and walks its
 * chunks until it meets the data.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace qv::sound {
namespace {

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
uint32_t GetU32(const std::string& in, size_t at) {
    uint32_t v = 0;
    // Starts at the highest byte and shifts it up. The unsigned cast stops bytes of 0x80 and above
    // from spreading their sign bit.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + i]);
    return v;
}
uint16_t GetU16(const std::string& in, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(in[at]) |
                                 (static_cast<unsigned char>(in[at + 1]) << 8));
}

}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the data
    // header, then the samples.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<uint32_t>(rate));
    PutU32(out, static_cast<uint32_t>(rate * 2));
    PutU16(out, 2);
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (float s : samples) {
        const float clamped = std::clamp(s, -1.0f, 1.0f);
        // Scaling by 32767 maps -1 to -32767 and 1 to 32767, so full scale fits in 16 bits on both
        // sides.
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767.0f))));
    }
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file.write(out.data(), static_cast<std::streamsize>(out.size()))) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// On failure `error` says why, but `out` may already hold the format fields. Channels and format
// code are passed on unchecked for the caller to judge.
bool ReadWav(const std::string& path, WavData& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    const std::string in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (in.size() < 12 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 4, "WAVE") != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= in.size();) {
        const std::string id = in.substr(at, 4);
        const size_t size = GetU32(in, at + 4);
        const size_t body = at + 8;
        // Checked before any of the body is read, so the reads below stay inside the file.
        if (body + size > in.size()) {
            error = "chunk " + id + " runs past the end of the file";
            return false;
        }
        if (id == "fmt " && size >= 16) {
            out.format = GetU16(in, body);
            out.channels = GetU16(in, body + 2);
            out.rate = static_cast<int>(GetU32(in, body + 4));
            out.bitsPerSample = GetU16(in, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // The flag is needed because `bitsPerSample` may hold a value from before this call.
            if (!haveFormat || out.bitsPerSample != 16) {
                error = "data before a 16-bit format chunk";
                return false;
            }
            // Counts samples across all channels, in file order; an odd last byte is dropped.
            out.samples.resize(size / 2);
            for (size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = static_cast<int16_t>(GetU16(in, body + 2 * i));
            return true;
        }
        // Chunks are padded to even length: a 5-byte body takes up 6 bytes. Unknown chunks are
        // stepped over here.
        at = body + size + (size & 1);
    }
    error = "no data chunk";
    return false;
}

}  // namespace qv::sound
