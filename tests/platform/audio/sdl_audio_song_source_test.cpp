// The decoders behind songs that play as they decode: which files they take,
// their exact lengths, and seeks that land on the sample.

#include "platform/sdl/sdl_audio_song_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "platform/audio/audio_test_files.h"

namespace mivo {
namespace {

using test::TestSound;

// The file's samples from where the source stands to its end.
std::vector<Sint16> ReadToTheEnd(SdlAudioSongSource& source) {
    std::vector<Sint16> samples;
    std::vector<Uint8> buffer(4096);
    for (int read = 0; (read = source.Read(buffer.data(), static_cast<int>(buffer.size()))) > 0;) {
        const auto* begin = reinterpret_cast<const Sint16*>(buffer.data());
        samples.insert(samples.end(), begin, begin + read / 2);
    }
    return samples;
}

struct SourceCase {
    const char* name;
    const char* file;
    int rate;
    int channels;
    std::int64_t frames;
};
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class SdlAudioSongSourceFiles : public testing::TestWithParam<SourceCase> {};

TEST_P(SdlAudioSongSourceFiles, LengthIsWhatDecodesAndSeeksLandOnTheSample) {
    const SourceCase& c = GetParam();
    std::string error;
    auto source = SdlAudioSongSource::Open(TestSound(c.file), error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(source->AudioFormat().rate, c.rate);
    EXPECT_EQ(source->AudioFormat().channels, c.channels);
    EXPECT_EQ(source->LengthFrames(), c.frames) << "the song clock and the song's end go by this";
    const std::vector<Sint16> whole = ReadToTheEnd(*source);
    ASSERT_EQ(static_cast<std::int64_t>(whole.size()), c.frames * c.channels) << "the length is not what decodes";

    for (const std::int64_t frame : {c.frames / 2, c.frames / 7, c.frames - 100}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(source->Seek(frame));
        const std::vector<Sint16> rest = ReadToTheEnd(*source);
        ASSERT_EQ(static_cast<std::int64_t>(rest.size()), (c.frames - frame) * c.channels);
        // The same samples as read through from the start (a decoder primed
        // after a seek may round its first ones differently, never shift them).
        int worst = 0;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            worst = std::max(worst, std::abs(rest[i] - whole[static_cast<std::size_t>(frame * c.channels) + i]));
        }
        EXPECT_LE(worst, 64) << "a seek landed off the sample";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SdlAudioSongSourceFiles,
    testing::Values(SourceCase{"Ogg", "tone_440hz_2s_44100.ogg", 44100, 1, 88200},
                    SourceCase{"Mp3", "tone_440hz_1s_lame.mp3", 44100, 1, 44100}),
    [](const testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

TEST(SdlAudioSongSource, FilesOfOtherKindsAreLeftToTheWholeDecode) {
    for (const char* file : {"tone_440hz_1s_44100.wav", "not_audio.ogg", "empty.wav", "broken_header.wav"}) {
        SCOPED_TRACE(file);
        std::string error;
        EXPECT_FALSE(SdlAudioSongSource::Open(TestSound(file), error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace mivo
