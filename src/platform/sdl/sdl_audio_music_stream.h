#pragma once
// SdlAudioMusicStream: the music channel's audio-thread half. It replaces
// SDL_mixer's music player (Mix_HookMusic) with a copy from decoded PCM (a
// fully decoded clip, or the ring of a song decoded as it plays,
// SdlAudioSongStream), and reports exactly which clip frames each mixer
// callback handed out.
//
// Why our own hook instead of Mix_PlayMusic: SDL_mixer's Mix_GetMusicPosition
// reports the decoder's read position, which runs ahead of the mixed audio by
// the decoder's internal buffering and moves in uneven steps, so it cannot
// place notes to the millisecond. Copying decoded frames ourselves we know, per
// callback, the first frame handed out and when (the performance counter at the
// callback's start): the song clock's raw position is exact, and seeking is
// exact to the frame.
//
// Sharing with the audio thread: the main thread publishes a Command (play
// flag, seek, volume) and the callback publishes a Status, each through a
// SeqLock, so neither ever waits for the other. Every transport event gets a
// new command generation; the status names the generation it reflects, so the
// main thread can ignore positions from before a seek or pause. Only the clip
// itself is swapped differently: with the hook taken out (Mix_HookMusic takes
// SDL's audio lock, so no callback is inside the hook afterwards).
//
// One hook per process (SDL_mixer has a single music slot): a second stream
// logs an error and stays unhooked (IsHooked() false); its music is silent.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/audio/seq_lock.h"

namespace mivo {

class SdlAudioSession;
class SdlAudioSongStream;

class SdlAudioMusicStream {
public:
    struct Status {
        std::uint32_t generation = 0;   // the command generation this status reflects
        bool played = false;            // a callback of this generation handed out clip frames
        bool finished = false;          // every frame of the clip has been handed out
        std::int64_t bufferStartFrame = 0;  // first clip frame of the last callback that played
        std::uint64_t sampledAtTicks = 0;   // performance counter at that callback's start
        std::int64_t cursorFrame = 0;       // the clip frame the next callback plays from
    };

    explicit SdlAudioMusicStream(const SdlAudioSession& session);
    ~SdlAudioMusicStream();
    SdlAudioMusicStream(const SdlAudioMusicStream&) = delete;
    SdlAudioMusicStream& operator=(const SdlAudioMusicStream&) = delete;

    bool IsHooked() const { return m_hooked; }

    // Main thread. Replaces the clip, in the mixer's format (nullptr: none); the
    // memory must stay valid until the next SetSource or destruction. The music
    // stops, at frame 0.
    void SetSource(const Uint8* pcm, std::int64_t frames);
    // The same for a song decoded while it plays; it must be started and must
    // outlive its use here (until the next SetSource or destruction).
    void SetSource(SdlAudioSongStream* song);

    // Main thread. A transport event: play or not, and a frame to continue from
    // (seekFrame < 0 keeps the current one). Returns the new generation.
    // Several events may be sent before the audio thread looks (a restart is
    // seek, play, pause, play within one frame): it sees only the latest, so
    // the latest seek travels on with every later event until it is applied.
    std::uint32_t Send(bool playing, std::int64_t seekFrame);

    // Main thread. 0..1; takes effect from the next callback, no new generation.
    void SetVolume(float volume01);

    // Any thread: the latest status the callback published.
    Status ReadStatus() const { return m_status.Load(); }

private:
    struct Command {
        std::uint32_t generation = 0;
        bool playing = false;
        int volume128 = SDL_MIX_MAXVOLUME;
        // The latest seek and its serial; applied once, when the serial is new.
        std::uint32_t seekSerial = 0;
        std::int64_t seekFrame = 0;
    };

    static void SDLCALL MixCallback(void* self, Uint8* stream, int len);
    void Mix(Uint8* stream, int len);
    void Replace(const Uint8* pcm, SdlAudioSongStream* song, std::int64_t frames);
    std::int64_t MixSong(Uint8* stream, std::int64_t frames, int volume128);

    // Fixed after construction.
    SDL_AudioFormat m_format = 0;
    int m_frameBytes = 0;
    bool m_hooked = false;

    // Main thread only: the last command sent.
    Command m_command;

    SeqLock<Command> m_commandLock;
    SeqLock<Status> m_status;

    // Audio thread only while hooked (SetSource changes them while unhooked).
    const Uint8* m_pcm = nullptr;
    SdlAudioSongStream* m_song = nullptr;
    std::vector<Uint8> m_scratch;  // a song's frames on their way into the mix
    std::int64_t m_frames = 0;
    std::int64_t m_cursor = 0;
    std::uint32_t m_appliedGeneration = 0;
    std::uint32_t m_appliedSeekSerial = 0;
    Status m_published;
};

}  // namespace mivo
