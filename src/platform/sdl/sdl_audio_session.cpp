#include "platform/sdl/sdl_audio_session.h"

#include <SDL_mixer.h>

#include <cassert>
#include <mutex>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

constexpr int kFrequency = 44100;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr int kChannels = 2;
// One-shot voices mixed at once. A hit sound every note of a dense chart
// overlaps at most a handful; 16 leaves room for UI sounds on top.
constexpr int kVoices = 16;

struct Shared {
    std::mutex mutex;
    int count = 0;
    int frequency = 0;
    SDL_AudioFormat format = 0;
    int channels = 0;
    int bufferFrames = 0;
    // Set when a decoding-only session forced the dummy driver on a process
    // that would otherwise have used a sound card.
    bool forcedDummy = false;
};

Shared& TheShared() {
    static Shared shared;
    return shared;
}

// Opens SDL audio and the mixer for the first session. Returns an empty string or the reason.
std::string OpenFirst(Shared& s, SdlAudioSession::Driver driver, int bufferFrames) {
    s.forcedDummy = false;
    if (driver == SdlAudioSession::Driver::Dummy && SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        const char* chosen = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        s.forcedDummy = chosen == nullptr || SDL_strcmp(chosen, "dummy") != 0;
        // An override beats the SDL_AUDIODRIVER variable; reset at once so that
        // later audio users get SDL's normal choice.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    const int initResult = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (driver == SdlAudioSession::Driver::Dummy) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initResult != 0) return std::string("SDL audio init failed: ") + SDL_GetError();

    int frequency = kFrequency;
    SDL_AudioFormat format = kFormat;
    int channels = kChannels;
    int openFrequency = 0;
    Uint16 openFormat = 0;
    int openChannels = 0;
    if (Mix_QuerySpec(&openFrequency, &openFormat, &openChannels) != 0) {
        // Opened outside any session: join it with its own format, because a
        // different one would make SDL_mixer close it under its owner.
        frequency = openFrequency;
        format = openFormat;
        channels = openChannels;
        PlatformLog::Info("audio: joining a mixer opened elsewhere");
    }
    // No allowed changes: SDL converts to the hardware for us and keeps the
    // buffer size we asked for, which the song clock's latency depends on.
    if (Mix_OpenAudioDevice(frequency, format, channels, bufferFrames, nullptr, 0) != 0) {
        std::string reason = std::string("could not open the audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return reason;
    }
    // Load the decoders now, on the main thread: Mix_LoadWAV on a worker thread
    // then only reads the decoder table instead of filling it in.
    const int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
    const int loaded = Mix_Init(wanted);
    if ((loaded & MIX_INIT_OGG) == 0) PlatformLog::Warning("audio: no Ogg Vorbis decoder; .ogg clips will fail to load");
    if ((loaded & MIX_INIT_MP3) == 0) PlatformLog::Warning("audio: no MP3 decoder; .mp3 clips will fail to load");
    Mix_AllocateChannels(kVoices);
    // SDL picks its sample converters lazily, on the first conversion, and that
    // choice is not thread-safe: two clips decoded at once on worker threads
    // failed one time in seven with "No conversion from source format to float
    // available". Build one conversion here, on the main thread, before any worker.
    SDL_AudioCVT warmUp;
    SDL_BuildAudioCVT(&warmUp, AUDIO_S16SYS, 2, 22050, AUDIO_F32SYS, 2, 44100);

    Mix_QuerySpec(&openFrequency, &openFormat, &openChannels);
    s.frequency = openFrequency;
    s.format = openFormat;
    s.channels = openChannels;
    s.bufferFrames = bufferFrames;
    return {};
}

}  // namespace

SdlAudioSession::SdlAudioSession(Driver driver, int bufferFrames) {
    assert(bufferFrames > 0 && "SdlAudioSession needs a positive buffer size");
    if (bufferFrames <= 0) bufferFrames = 512;
    Shared& s = TheShared();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.count == 0) {
        m_error = OpenFirst(s, driver, bufferFrames);
        if (!m_error.empty()) {
            // The default driver failing is a warning: its owner falls back to a
            // silent device. With no driver at all, nothing can decode.
            if (driver == Driver::Dummy) {
                PlatformLog::Error("audio: " + m_error);
            } else {
                PlatformLog::Warning("audio: " + m_error);
            }
            return;
        }
    } else if (driver == Driver::Default && s.forcedDummy) {
        PlatformLog::Warning("audio: a headless audio device holds the mixer on the dummy driver; this device is silent");
    }
    ++s.count;
    m_open = true;
    m_frequency = s.frequency;
    m_format = s.format;
    m_channels = s.channels;
    m_bufferFrames = s.bufferFrames;
}

SdlAudioSession::~SdlAudioSession() {
    if (!m_open) return;
    Shared& s = TheShared();
    std::lock_guard<std::mutex> lock(s.mutex);
    assert(s.count > 0 && "SdlAudioSession released more often than acquired");
    if (s.count <= 0) return;
    if (--s.count == 0) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

const char* SdlAudioSession::DriverName() const {
    const char* name = m_open ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "none";
}

int SdlAudioSession::OpenCount() {
    Shared& s = TheShared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.count;
}

}  // namespace mivo
