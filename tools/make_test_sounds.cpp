// Writes the small test sounds in assets/audio/test. The audio tests check clip
// lengths against the exact sample counts chosen here, so the files are
// committed, and this program shows how they were made.
// It is not part of the build; run it by hand after changing a sound:
//
//   g++ -std=c++20 -O2 tools/make_test_sounds.cpp -lvorbisenc -lvorbis -logg -o /tmp/make_test_sounds
//   /tmp/make_test_sounds assets/audio/test
//
// Needs libvorbis-dev (for the .ogg). Output is deterministic: fixed Ogg
// serial number, no random input, fixed vendor comments.

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A sine tone with 5 ms linear fades so that starting and stopping cannot click.
std::vector<float> Tone(int rate, int frames, double hz, double amplitude) {
    std::vector<float> out(static_cast<size_t>(frames));
    const int fade = rate / 200;
    for (int i = 0; i < frames; ++i) {
        double gain = amplitude;
        if (i < fade) gain *= static_cast<double>(i) / fade;
        if (frames - 1 - i < fade) gain *= static_cast<double>(frames - 1 - i) / fade;
        out[static_cast<size_t>(i)] = static_cast<float>(gain * std::sin(2.0 * kPi * hz * i / rate));
    }
    return out;
}

// A short percussive click for the one-shot tests: 1 kHz with a fast exponential decay.
std::vector<float> Click(int rate, int frames) {
    std::vector<float> out(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        out[static_cast<size_t>(i)] = static_cast<float>(0.6 * std::exp(-t * 120.0) * std::sin(2.0 * kPi * 1000.0 * t));
    }
    return out;
}

void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Mono 16-bit PCM WAV, the canonical 44-byte header.
bool WriteWav(const std::string& path, int rate, const std::vector<float>& samples) {
    std::vector<uint8_t> b;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    PutTag(b, "RIFF");
    PutU32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    PutU32(b, 16);
    PutU16(b, 1);  // PCM
    PutU16(b, 1);  // mono
    PutU32(b, static_cast<uint32_t>(rate));
    PutU32(b, static_cast<uint32_t>(rate * 2));
    PutU16(b, 2);
    PutU16(b, 16);
    PutTag(b, "data");
    PutU32(b, dataBytes);
    for (float s : samples) {
        const long v = std::lround(std::fmax(-1.0, std::fmin(1.0, s)) * 32767.0);
        PutU16(b, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return WriteBytes(path, b);
}

// Mono Ogg Vorbis at the lowest VBR quality: the tests need an exact length, not fidelity.
bool WriteOgg(const std::string& path, int rate, const std::vector<float>& samples) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.0f) != 0) return false;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "test tone");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4d69766f);

    std::vector<uint8_t> out;
    auto flushPage = [&](ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) flushPage(page);

    constexpr int kBlock = 1024;
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        const size_t n = std::min<size_t>(kBlock, samples.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);  // end of stream: the last granule is the exact length
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::memcpy(buffer[0], samples.data() + pos, n * sizeof(float));
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    flushPage(page);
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
    return WriteBytes(path, out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    bool ok = true;
    // 1.000 s: long enough to play, pause and seek in a test, short enough to stay small (88 KB).
    ok &= WriteWav(dir + "tone_440hz_1s_44100.wav", 44100, Tone(44100, 44100, 440.0, 0.5));
    // 0.250 s at 48 kHz: a rate other than the mixer's, and a clip that ends quickly.
    ok &= WriteWav(dir + "tone_440hz_250ms_48000.wav", 48000, Tone(48000, 12000, 440.0, 0.5));
    // 2.000 s Ogg Vorbis: 88200 samples exactly.
    ok &= WriteOgg(dir + "tone_440hz_2s_44100.ogg", 44100, Tone(44100, 88200, 440.0, 0.5));
    // 30 ms one-shot.
    ok &= WriteWav(dir + "click_30ms.wav", 44100, Click(44100, 1323));
    // Files that must fail to load: no bytes; text under an audio name; a RIFF header with no chunks.
    ok &= WriteBytes(dir + "empty.wav", {});
    const std::string text = "This file is plain text, not audio. A loader must refuse it.\n";
    ok &= WriteBytes(dir + "not_audio.ogg", std::vector<uint8_t>(text.begin(), text.end()));
    std::vector<uint8_t> broken;
    PutTag(broken, "RIFF");
    PutU32(broken, 4);
    PutTag(broken, "WAVE");
    ok &= WriteBytes(dir + "broken_header.wav", broken);
    if (!ok) {
        std::fprintf(stderr, "could not write every test sound into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
