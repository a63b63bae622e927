/*
 * Decodes an mp3 file into 16-bit PCM through libmpg123, behind the SdlAudioSongSource interface.
 * The factory at the bottom hands a source out only once Open has succeeded, so Seek and Read can
 * count on an open handle, a fixed format and a positive length. The decoding position lives in
 * the handle: Seek moves it and Read advances it.
 */
#include "platform/sdl/sdl_audio_mp3_source.h"

#include <mpg123.h>

#include <cstdio>
#include <mutex>

namespace mivo {
namespace {

class Mp3SongSource final : public SdlAudioSongSource {
public:
    Mp3SongSource() = default;
    ~Mp3SongSource() override {
        if (m_handle) {
            mpg123_close(m_handle);
            mpg123_delete(m_handle);
        }
    }
    Mp3SongSource(const Mp3SongSource&) = delete;
    Mp3SongSource& operator=(const Mp3SongSource&) = delete;

    bool Open(const std::string& path, std::string& error) {
        // A no-op in current libmpg123; older ones need it once per process.
        static std::once_flag initialised;
        std::call_once(initialised, [] { mpg123_init(); });
        int result = MPG123_OK;
        m_handle = mpg123_new(nullptr, &result);
        if (!m_handle) {
            // Without a handle there is no per-handle error text, so this path cannot go through
            // Fail.
            error = std::string("cannot start the mp3 decoder: ") + mpg123_plain_strerror(result);
            return false;
        }
        mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
        // 16-bit at whatever rate and channels the file has; the stream converts.
        mpg123_format_none(m_handle);
        const long* rates = nullptr;
        std::size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        // With the list cleared, only what is added here is accepted, so the decoder cannot pick
        // another encoding such as float and m_format can name signed 16-bit outright.
        for (std::size_t i = 0; i < rateCount; ++i) {
            mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        }
        if (mpg123_open(m_handle, path.c_str()) != MPG123_OK) return Fail("not an mp3 file", error);
        if (mpg123_scan(m_handle) != MPG123_OK) return Fail("an mp3 file that cannot be read through", error);
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0) {
            return Fail("an mp3 file without a readable format", error);
        }
        m_format.rate = static_cast<int>(rate);
        m_format.channels = channels;
        m_format.format = AUDIO_S16SYS;
        m_length = mpg123_length(m_handle);
        // Catches the negative error code as well as an empty song.
        if (m_length <= 0) return Fail("an mp3 file without audio", error);
        return true;
    }

    Format AudioFormat() const override { return m_format; }
    std::int64_t LengthFrames() const override { return m_length; }
    bool Seek(std::int64_t frame) override {
        return mpg123_seek(m_handle, static_cast<off_t>(frame), SEEK_SET) >= 0;
    }

    int Read(Uint8* out, int bytes) override {
        for (;;) {
            std::size_t done = 0;
            const int result = mpg123_read(m_handle, out, static_cast<std::size_t>(bytes), &done);
            // Checked before the result code, because the last samples can arrive together with
            // the end-of-file code and would otherwise be lost.
            if (done > 0) return static_cast<int>(done);
            // The decoder may announce a format before it hands out samples; if it is the one
            // found in Open, reading goes on, since returning 0 would end the song.
            if (result == MPG123_NEW_FORMAT && SameFormat()) continue;
            // The end; a fault that ends the song here; or a later frame at
            // another rate, which the converter was not made for.
            return 0;
        }
    }

private:
    bool Fail(const char* what, std::string& error) {
        error = std::string(what) + " (" + mpg123_strerror(m_handle) + ")";
        return false;
    }

    bool SameFormat() {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        return mpg123_getformat(m_handle, &rate, &channels, &encoding) == MPG123_OK && rate == m_format.rate &&
               channels == m_format.channels;
    }

    mpg123_handle* m_handle = nullptr;
    std::int64_t m_length = 0;
    Format m_format;
};

}  // namespace

std::unique_ptr<SdlAudioSongSource> OpenMp3SongSource(const std::string& path, std::string& error) {
    auto source = std::make_unique<Mp3SongSource>();
    // On failure the unique_ptr destroys the source, whose destructor closes and frees any handle
    // Open had made.
    if (!source->Open(path, error)) return nullptr;
    return source;
}

}  // namespace mivo
