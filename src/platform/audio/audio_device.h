#pragma once
// The audio facility the game talks to: clips requested by path, one music
// channel with a readable and settable position (the song clock), and one-shot
// sound effects. Two backends implement it: SdlAudioDevice (SDL2_mixer, real
// sound) and HeadlessAudioDevice (silent, position driven by virtual time).
//
// Threading: every method is called from the main (frame loop) thread only.
// Callbacks run on that thread too, inside Update().
//
// Packaged assets are resolved to absolute paths by the caller through the
// resources module; this interface only takes absolute paths.

#include <functional>
#include <string>

namespace mivo {

// 0 means "no clip". Ids are never reused within one device.
using AudioClipId = int;

using AudioClipDone = std::function<void(bool ok, AudioClipId clip, const std::string& error)>;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Streaming request for a music clip (mp3, ogg, wav). The result arrives
    // through `done` during a later Update(), never inside this call, so callers
    // see the same order in both backends; results of several requests arrive in
    // request order. A failure (missing file, undecodable bytes) calls back with
    // ok=false, clip 0 and a reason naming the file, and logs one line; nothing
    // is cached, so a later request for the same path tries again. Each success
    // gives a new clip, which the caller releases with ReleaseClip().
    virtual void RequestClip(const std::string& absolutePath, AudioClipDone done) = 0;

    // Length in seconds of a loaded clip; 0 (and a warning) for an unknown id.
    virtual double ClipLength(AudioClipId clip) const = 0;

    // Frees a clip. If it is the music clip, the music stops and the channel is
    // left empty. Unknown ids are logged and ignored.
    virtual void ReleaseClip(AudioClipId clip) = 0;

    // The music channel holds one clip at a time. SetMusic stops whatever plays
    // and puts the new clip at position 0, stopped; 0 empties the channel.
    //
    // Transport, the same in both backends:
    //   PlayMusic    plays from the current position: 0 after SetMusic or StopMusic,
    //                wherever SetMusicPosition put it, the paused position when paused,
    //                and 0 again when the music had played to its end. No-op if playing.
    //   PauseMusic   freezes the position; no-op unless playing.
    //   ResumeMusic  continues from the paused position; no-op unless paused.
    //   StopMusic    stops and sets the position to 0.
    //   Reaching the clip's end stops the music as a real player does:
    //   IsMusicPlaying() becomes false and the position stays at the length.
    virtual void SetMusic(AudioClipId clip) = 0;
    virtual void PlayMusic() = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    virtual void StopMusic() = 0;
    virtual bool IsMusicPlaying() const = 0;

    // The song clock, in seconds from the start of the music clip: the position
    // the player hears now. Game code reads it once per frame and uses that one
    // value for the whole frame; it changes only in Update() and on the
    // transport calls above. Monotonic while playing; it moves backwards only on
    // SetMusicPosition, StopMusic and SetMusic. Never below 0, never above the
    // clip length.
    virtual double MusicPosition() const = 0;

    // The player's audio offset, in seconds: how much later than the device can
    // tell the sound reaches the player's ears (a sound server, a Bluetooth
    // headset; negative when the device over-reports its latency or a slow
    // display is better met by running the clock early). MusicPosition() is the
    // device's heard position minus this. Takes effect from the next Update();
    // the position stays monotonic while playing (a larger offset holds it until
    // the sound catches up). 0 at start; NaN counts as 0.
    virtual void SetLatencyOffset(double seconds) { (void)seconds; }

    // Seeks, playing or not. Clamped to [0, clip length]. MusicPosition() returns
    // exactly `seconds` right after the call.
    virtual void SetMusicPosition(double seconds) = 0;

    // 0..1, clamped. Applies to the music channel only.
    virtual void SetMusicVolume(float volume01) = 0;
    virtual float MusicVolume() const = 0;

    // A short effect: loaded on first use and cached by path, then played on a
    // free voice; several may overlap, each with its own volume (0..1, clamped).
    // A file that fails to load is logged once and then ignored.
    virtual void PlayOneShot(const std::string& absolutePath, float volume01) = 0;

    // Loads an effect into the one-shot cache now, so its first PlayOneShot does
    // not read the disk in the middle of a song. Called by scene set-up code.
    virtual void PreloadOneShot(const std::string& absolutePath) { (void)absolutePath; }

    // Silences every one-shot still sounding (a scene change, the pause menu).
    // The music is not affected.
    virtual void StopAllOneShots() {}

    // Called once per frame by the frame loop, before game code, with the real
    // (unscaled) frame time. Advances the song clock and delivers finished clip
    // requests.
    virtual void Update(double realDeltaSeconds) = 0;
};

}  // namespace mivo
