#pragma once
// Paths of the committed test sounds (assets/audio/test, made by make_test_sounds.cpp there).

#include <string>

namespace mivo::test {

inline std::string TestSound(const std::string& name) {
    return std::string(MIVO_SOURCE_DIR "/assets/audio/test/") + name;
}

// Exact lengths chosen by the generator.
constexpr double kTone1sLength = 1.0;         // tone_440hz_1s_44100.wav: 44100 frames at 44.1 kHz
constexpr double kTone250msLength = 0.25;     // tone_440hz_250ms_48000.wav: 12000 frames at 48 kHz
constexpr double kToneOgg2sLength = 2.0;      // tone_440hz_2s_44100.ogg: 88200 samples at 44.1 kHz
// tone_440hz_1s_lame.mp3, made from tone_440hz_1s_44100.wav with lame, whose
// info frame records the encoder's delay and padding: decoded gapless, it is
// the wav's 44100 frames exactly.
constexpr double kToneMp3GaplessLength = 1.0;
constexpr double kClickLength = 1323.0 / 44100.0;  // click_30ms.wav

}  // namespace mivo::test
