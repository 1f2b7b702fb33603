/*
 * Tells what container a block of bytes is and how many seconds it plays. KindOf looks only at
 * signatures; each length function checks its own format again and, on failure, sets the error and
 * leaves the seconds untouched. WAV data is loaded through SDL and measured, while Ogg data is
 * never decoded: ReadPage steps from page to page and the last position gives the length. Nothing
 * is kept between calls.
 */
#include "platform/audio/AudioProbe.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>

namespace qv::audio_probe {

namespace {

// Built from single bytes, so neither host byte order nor alignment matters: 22 56 00 00 (hex)
// gives 0x5622, which is 22050.
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
// Signed, because Ogg marks a page on which no packet ends with all bits set; that reads as -1
// here and OggLength skips it.
int64_t Le64(const unsigned char* p) {
    return static_cast<int64_t>(uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32);
}

constexpr size_t kPageHeader = 27;  // "OggS", version, flags, granule, serial, sequence, crc, count

struct OggPage {
    int64_t granule = 0;
    uint32_t serial = 0;
    const unsigned char* body = nullptr;
    size_t bodySize = 0;
    size_t totalSize = 0;
};

/// Reads the page at `data`; false when it is not a whole page.
bool ReadPage(const unsigned char* data, size_t size, OggPage& page) {
    if (size < kPageHeader || std::memcmp(data, "OggS", 4) != 0 || data[4] != 0) return false;
    const size_t segments = data[26];
    if (size < kPageHeader + segments) return false;
    size_t body = 0;
    // The body size is the sum of the table's bytes: entries 255 and 44 make 299.
    for (size_t i = 0; i < segments; ++i) body += data[kPageHeader + i];
    const size_t total = kPageHeader + segments + body;
    if (size < total) return false;
    page.granule = Le64(data + 6);
    page.serial = Le32(data + 14);
    // Points into the caller's bytes, so a page must not outlive them.
    page.body = data + kPageHeader + segments;
    page.bodySize = body;
    page.totalSize = total;
    return true;
}

}  // namespace

Kind KindOf(const unsigned char* data, size_t size) {
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
        return Kind::Wav;
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return Kind::Ogg;
    return Kind::Unknown;
}

bool WavLength(const unsigned char* data, size_t size, float& seconds, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream on failure too, so no path here has to free it.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
        error = SDL_GetError();
        return false;
    }
    SDL_FreeWAV(buffer);
    const int frameBytes = wavFormat.channels * (SDL_AUDIO_BITSIZE(wavFormat.format) / 8);
    if (wavFormat.freq <= 0 || frameBytes <= 0) {
        error = "no sample format";
        return false;
    }
    // 44100 bytes of mono 16-bit sound at 22050 Hz: 44100 / 2 / 22050 = 1 second.
    seconds = static_cast<float>(double(length) / frameBytes / wavFormat.freq);
    return true;
}

bool OggLength(const unsigned char* data, size_t size, float& seconds, std::string& error) {
    OggPage first;
    if (!ReadPage(data, size, first)) {
        error = "not an Ogg stream";
        return false;
    }
    // The first packet names the codec and its clock.
    double rate = 0;
    int64_t preSkip = 0;
    const unsigned char* id = first.body;
    if (first.bodySize >= 16 && id[0] == 1 && std::memcmp(id + 1, "vorbis", 6) == 0) {
        rate = Le32(id + 12);
    } else if (first.bodySize >= 19 && std::memcmp(id, "OpusHead", 8) == 0) {
        rate = 48000;  // Opus positions always count 48 kHz samples
        // Samples a decoder drops at the start; they count in the positions but are not heard.
        preSkip = Le16(id + 10);
    } else {
        error = "not Vorbis or Opus";
        return false;
    }
    if (rate <= 0) {
        error = "no sample rate";
        return false;
    }
    // The length is the position of the stream's last page.
    int64_t last = -1;
    for (size_t at = 0; at < size;) {
        OggPage page;
        if (!ReadPage(data + at, size - at, page)) break;  // a cut file: count what is whole
        if (page.serial == first.serial && page.granule >= 0) last = page.granule;
        at += page.totalSize;
    }
    // Also catches a stream with no usable position, where last is still -1.
    if (last <= preSkip) {
        error = "no sound in the stream";
        return false;
    }
    seconds = static_cast<float>(double(last - preSkip) / rate);
    return true;
}

}  // namespace qv::audio_probe
