#pragma once
// A long Ogg Vorbis file for benchmarks, encoded with libvorbisenc (the game
// itself only decodes). Link PkgConfig::VORBISENC to use it.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace mivo::bench {

// A stereo 44.1 kHz Ogg Vorbis tone of `seconds`, encoded block by block
// straight to the file, so that making it does not count in the peak memory.
inline bool WriteOggTone(const std::string& path, double seconds) {
    constexpr int kRate = 44100;
    std::ofstream out(path, std::ios::binary);
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, kRate, 0.0f) != 0) return false;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4d69766f);
    ogg_page page;
    auto write = [&] { out.write(reinterpret_cast<const char*>(page.header), page.header_len),
                       out.write(reinterpret_cast<const char*>(page.body), page.body_len); };
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &page) != 0) write();
    const auto frames = static_cast<long long>(seconds * kRate);
    long long done = 0;
    bool eos = false;
    while (!eos) {
        const int n = static_cast<int>(std::min<long long>(4096, frames - done));
        if (n <= 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i) {
                buffer[0][i] = buffer[1][i] = 0.25f * static_cast<float>(std::sin(0.0627 * static_cast<double>(done + i)));
            }
            vorbis_analysis_wrote(&vd, n);
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    write();
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return static_cast<bool>(out);
}

}  // namespace mivo::bench
