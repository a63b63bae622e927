/*
 * Loads a whole WAV file into memory, walks its chunks to find the sample layout and the samples,
 * then measures them in one pass. The samples are read only after the walk, so the two chunks may
 * come in either order. Problems are reported through `error` with `ok` left false; the caller
 * must look at `ok` first, since rate and channels may already be filled in on a failure.
 */
#include "audio_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace mivo::songs {
namespace {

// Built byte by byte, low byte first as WAV stores it, so neither the machine's byte order nor the
// alignment of `p` matters.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

AudioFacts AudioCheck::Read(const std::string& path) {
    AudioFacts facts;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        facts.error = "cannot open " + path;
        return facts;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        facts.error = path + " is not a WAV file";
        return facts;
    }
    int format = 0, bits = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    for (std::size_t pos = 12; pos + 8 <= bytes.size();) {
        const std::uint32_t size = U32(&bytes[pos + 4]);
        const std::uint8_t* body = &bytes[pos + 8];
        const std::size_t available = bytes.size() - (pos + 8);
        if (std::memcmp(&bytes[pos], "fmt ", 4) == 0 && size >= 16) {
            format = U16(body);
            facts.channels = U16(body + 2);
            facts.rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
            if (format == 0xFFFE && size >= 26) format = U16(body + 24);  // extensible: the sub-format's tag
        } else if (std::memcmp(&bytes[pos], "data", 4) == 0) {
            data = body;
            // Streaming writers may leave the size open: take what is there.
            dataSize = size > available ? available : size;
        }
        pos += 8 + size + (size & 1u);
    }
    const bool pcm16 = format == 1 && bits == 16;
    const bool float32 = format == 3 && bits == 32;
    if (data == nullptr || facts.channels <= 0 || facts.rate <= 0 || !(pcm16 || float32)) {
        facts.error = path + ": want 16-bit PCM or 32-bit float samples with a data chunk";
        return facts;
    }
    const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
    // Whole division drops a cut-off last frame: 10 bytes of 16-bit stereo give 2 frames, and the
    // last 2 bytes are not read.
    const std::size_t frames = dataSize / (bytesPerSample * static_cast<std::size_t>(facts.channels));
    facts.lengthMs = 1000.0 * static_cast<double>(frames) / facts.rate;
    const std::size_t tailFrames = static_cast<std::size_t>(facts.rate / 10);
    double tailEnergy = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        double loudest = 0;
        for (int c = 0; c < facts.channels; ++c) {
            const std::uint8_t* p = data + (f * static_cast<std::size_t>(facts.channels) + static_cast<std::size_t>(c)) * bytesPerSample;
            double v;
            if (pcm16) {
                const std::int16_t s = static_cast<std::int16_t>(U16(p));
                v = s / 32768.0;
                // Tested on the integer, because 32767 / 32768 stays just below 1.0 and a
                // magnitude test would miss the positive side.
                if (s == 32767 || s == -32768) ++facts.clippedSamples;
            } else {
                float s;
                std::memcpy(&s, p, 4);
                v = s;
                if (std::fabs(v) >= 1.0) ++facts.clippedSamples;
            }
            loudest = std::max(loudest, std::fabs(v));
            // Written as a sum because `frames - tailFrames` would wrap for audio shorter than 100
            // ms; there every frame counts as tail.
            if (f + tailFrames >= frames) tailEnergy += v * v;
        }
        facts.peak = std::max(facts.peak, loudest);
        // Negative means no onset yet, so the first loud frame is kept and later ones are ignored.
        if (facts.firstOnsetMs < 0 && loudest >= kOnsetThreshold) facts.firstOnsetMs = 1000.0 * static_cast<double>(f) / facts.rate;
    }
    const double tailCount = static_cast<double>(std::min(tailFrames, frames) * static_cast<std::size_t>(facts.channels));
    const double rms = tailCount > 0 ? std::sqrt(tailEnergy / tailCount) : 0.0;
    // An rms of 0.1 gives -20 dB; pure silence gets -200 because the logarithm of zero is minus
    // infinity.
    facts.endRmsDb = rms > 0 ? 20.0 * std::log10(rms) : -200.0;
    facts.ok = true;
    return facts;
}

}  // namespace mivo::songs
