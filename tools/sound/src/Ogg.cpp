/*
 * Encodes a mono float mix as an Ogg Vorbis file, built wholly in memory before the disk is
 * touched. Samples enter libvorbis in chunks, finished blocks become packets, libogg gathers the
 * packets into pages, and the pages collect in one string. The three header packets must enter the
 * stream before any audio.
 */
#include "Ogg.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace qv::sound {
namespace {

/// The encoder's state, released in the right order whatever happens.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Set just after the matching init calls, so a return before then makes the destructor skip
    // states that were never set up.
    bool dspReady = false, streamReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    // Undoes the setup in reverse. The block and the dsp state lean on `info`, so it has to go
    // last.
    ~Encoder() {
        if (streamReady) ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

void Append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

/// Moves every finished packet into pages; `flush` also ends the current page.
void DrainBlocks(Encoder& e, std::string& out) {
    ogg_packet packet;
    ogg_page page;
    // One chunk may complete several blocks or none; what is left stays inside the encoder until a
    // later call.
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
            ogg_stream_packetin(&e.stream, &packet);
            while (ogg_stream_pageout(&e.stream, &page)) Append(out, page);
        }
    }
}

}  // namespace

bool WriteOgg(const std::string& path, const std::vector<float>& samples, int rate, float quality) {
    constexpr int kSerial = 0x51564C;  // fixed: the same samples give the same file
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, 1, rate, quality) != 0) return false;
    vorbis_comment_add_tag(&e.comment, "ENCODER", "quorvel_sound_synth");
    if (vorbis_analysis_init(&e.dsp, &e.info) != 0) return false;
    vorbis_block_init(&e.dsp, &e.block);
    e.dspReady = true;
    ogg_stream_init(&e.stream, kSerial);
    e.streamReady = true;

    std::string out;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page)) Append(out, page);  // the audio starts on a page of its own

    constexpr size_t kChunk = 4096;
    // 10000 samples go in as 4096, 4096 and 1808. Empty input skips the loop and still yields the
    // headers.
    for (size_t at = 0; at < samples.size(); at += kChunk) {
        const size_t count = std::min(kChunk, samples.size() - at);
        // This memory belongs to libvorbis. Fill it, then report the same count with
        // vorbis_analysis_wrote before asking for another buffer.
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(count));
        DrainBlocks(e, out);
    }
    // A count of zero makes the encoder release the samples it still holds and mark the last
    // packet as the end of the stream.
    vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
    DrainBlocks(e, out);
    while (ogg_stream_flush(&e.stream, &page)) Append(out, page);

    const std::string temporary = path + ".tmp";
    {
        // The inner scope closes the file before the rename. A write that fails here returns with
        // `path` untouched.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file.write(out.data(), static_cast<std::streamsize>(out.size()))) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace qv::sound
