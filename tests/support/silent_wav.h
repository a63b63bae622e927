#pragma once
// Songs for tests that need real audio of a given length but no sound: a local
// song's file written into a temp folder.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace mivo::test_support {

// A silent mono WAV of `seconds` (8 kHz, 8 bit: 8000 bytes per second).
inline void WriteSilentWav(const std::string& path, double seconds) {
    const std::uint32_t rate = 8000;
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    out.write("RIFF", 4);
    u32(36 + frames);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);     // PCM
    u16(1);     // mono
    u32(rate);  // frames per second
    u32(rate);  // bytes per second
    u16(1);     // block align
    u16(8);     // bits per sample
    out.write("data", 4);
    u32(frames);
    const std::string silence(frames, static_cast<char>(128));
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

}  // namespace mivo::test_support
