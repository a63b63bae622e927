#pragma once
// SdlAudioSession: a share of the one SDL2_mixer device a process can have.
//
// SDL_mixer keeps a single global mixer. Its own open count is not enough to
// share it: Mix_OpenAudioDevice with a different format closes it for every
// other user, and Mix_CloseAudio never quits SDL's audio subsystem. So every
// user in this code base (SdlAudioDevice to play, HeadlessAudioDevice to read
// clip lengths) holds a session instead: the first one initialises SDL's audio
// subsystem, opens the mixer and its decoders; the last one closes them and
// quits the subsystem, leaving SDL as it found it. Any number of sessions of
// either kind may be alive at once.
//
// The mixer opens as 44.1 kHz, signed 16-bit, stereo (the songs' own format, so
// decoding needs no resampling) with a 512-frame buffer (11.6 ms) unless the
// first session asks for another size. Later sessions share whatever the first
// opened, including the driver: a real device opened while a headless one holds
// the dummy driver stays silent (tests only; the game never mixes the two).
//
// Main thread only.

#include <SDL.h>

#include <string>

namespace mivo {

class SdlAudioSession {
public:
    enum class Driver {
        Default,  // SDL's choice (SDL_AUDIODRIVER decides, "dummy" in tests)
        Dummy,    // never touches a sound card: for decoding only
    };

    explicit SdlAudioSession(Driver driver, int bufferFrames = 512);
    ~SdlAudioSession();
    SdlAudioSession(const SdlAudioSession&) = delete;
    SdlAudioSession& operator=(const SdlAudioSession&) = delete;

    // False when SDL audio or the mixer could not be opened (already logged: a
    // warning for the default driver, whose owner may fall back to the dummy
    // one, an error for the dummy driver); the owner then fails its requests
    // with Error().
    bool IsOpen() const { return m_open; }
    const std::string& Error() const { return m_error; }

    // The mixer's format; valid while IsOpen().
    int Frequency() const { return m_frequency; }
    SDL_AudioFormat Format() const { return m_format; }
    int Channels() const { return m_channels; }
    int FrameBytes() const { return m_channels * static_cast<int>(SDL_AUDIO_BITSIZE(m_format) / 8); }
    // The buffer size the first session asked for. SDL keeps it (the device is
    // opened with no allowed changes), so it is also what each callback mixes.
    int BufferFrames() const { return m_bufferFrames; }
    const char* DriverName() const;

    // Sessions alive in this process; for tests of the sharing rules.
    static int OpenCount();

private:
    bool m_open = false;
    std::string m_error;
    int m_frequency = 0;
    SDL_AudioFormat m_format = 0;
    int m_channels = 0;
    int m_bufferFrames = 0;
};

}  // namespace mivo
