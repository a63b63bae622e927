/*
 * Decodes an Ogg Vorbis file into 16-bit PCM through libvorbisfile, behind the SdlAudioSongSource
 * interface. Open must succeed before Seek or Read, and the factory below ensures it by returning
 * null otherwise. Both work on the one position kept inside m_file.
 */
#include "platform/sdl/sdl_audio_ogg_source.h"

#include <vorbis/vorbisfile.h>

namespace mivo {
namespace {

class OggSongSource final : public SdlAudioSongSource {
public:
    OggSongSource() = default;
    ~OggSongSource() override {
        if (m_open) ov_clear(&m_file);
    }
    OggSongSource(const OggSongSource&) = delete;
    OggSongSource& operator=(const OggSongSource&) = delete;

    bool Open(const std::string& path, std::string& error) {
        if (ov_fopen(path.c_str(), &m_file) != 0) {
            error = "not an Ogg Vorbis file";
            return false;
        }
        m_open = true;
        const vorbis_info* info = ov_info(&m_file, -1);
        m_length = ov_pcm_total(&m_file, -1);
        // libvorbisfile reports a negative total for a stream it cannot seek in, so this also
        // guarantees that Seek can work.
        if (!info || info->rate <= 0 || info->channels <= 0 || m_length < 0) {
            error = "an Ogg Vorbis file without a length (not seekable)";
            return false;
        }
        m_format.rate = static_cast<int>(info->rate);
        m_format.channels = info->channels;
        // Must agree with the ov_read arguments in Read: 0 for little-endian, 2 bytes a sample, 1
        // for signed.
        m_format.format = AUDIO_S16LSB;
        return true;
    }

    Format AudioFormat() const override { return m_format; }
    std::int64_t LengthFrames() const override { return m_length; }
    bool Seek(std::int64_t frame) override { return ov_pcm_seek(&m_file, frame) == 0; }

    int Read(Uint8* out, int bytes) override {
        for (;;) {
            int bitstream = 0;
            const long read = ov_read(&m_file, reinterpret_cast<char*>(out), bytes, 0, 2, 1, &bitstream);
            // Often fewer bytes than asked for, since ov_read hands out at most one decoded
            // packet; a short count is not the end.
            if (read > 0) return static_cast<int>(read);
            if (read != OV_HOLE) return 0;  // the end, or a fault that ends the song here
            // A damaged page: skip it, as a player would.
        }
    }

private:
    OggVorbis_File m_file{};
    bool m_open = false;
    std::int64_t m_length = 0;
    Format m_format;
};

}  // namespace

std::unique_ptr<SdlAudioSongSource> OpenOggSongSource(const std::string& path, std::string& error) {
    auto source = std::make_unique<OggSongSource>();
    if (!source->Open(path, error)) return nullptr;
    return source;
}

}  // namespace mivo
