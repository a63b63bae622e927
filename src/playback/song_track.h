#pragma once
// The song's clip on the audio device's music channel, and the song position
// made of it.
//
// The position is the device's heard position, read once per frame and again
// only after a move made through this class (Seek, Pause, Resume, Prime), so
// every reader of one frame sees the same value. Audio shorter than its chart
// does not hold the song still: once the audio has played out while the song
// runs, the position goes on in real time past the audio's end, silent, with one
// warning, until the song is paused or moved.
//
// Owns the clip: a new one releases the old, Drop() gives it back to the device
// (the song player drops it when it is destroyed). Works without a device (every call a no-op, position 0).
// Main thread only; lives inside the song player, whose engine it uses.

#include <string>

#include "platform/audio/audio_device.h"
#include "platform/engine/event.h"

namespace mivo {

class Component;

class SongTrack {
public:
    explicit SongTrack(const Component& owner);
    SongTrack(const SongTrack&) = delete;
    SongTrack& operator=(const SongTrack&) = delete;

    bool HasDevice() const;
    AudioDevice* Device() const;

    bool HasClip() const { return m_clip != 0; }
    double ClipLength() const { return m_clipLength; }
    // The song is as long as its audio, or as far as it has run on past it.
    double SongLength() const { return m_clipLength + m_pastAudioEnd; }

    // Puts `clip` on the music channel (releasing the one held before), primed
    // and paused at 0.
    void Take(AudioClipId clip);
    // Gives the clip back; the track holds nothing afterwards.
    void Drop();

    // The song position of this frame (0 with no clip).
    double Position();
    // Position(), logged "GetCurrentSongTime = <position>" (Debug); with no clip
    // logs "GetCurrentSongTime:no audioSource" (Error) and answers 0.
    double LoggedPosition();
    // The device says its music is playing (false during the silent run-on).
    bool MusicPlaying() const;
    // The song is meant to sound (resumed and not paused since).
    bool IsRunning() const { return m_audioRunning; }

    // Position 0, started and paused at once: ready to play without a gap.
    void PrimeAtZero();
    void Resume();
    void Pause();
    // The audio up to its end, the silent run-on beyond it.
    void Seek(double seconds);
    // The song's own volume (its fades, mute); the device gets it times the
    // player's music level (AudioLevels), re-applied whenever that changes.
    void SetVolume(float volume01);

    // Once per frame, before the position is read: moves the silent run-on.
    // `songId` names the song in the one warning.
    void RunOnPastTheAudio(const std::string& songId);

private:
    void Moved() { m_positionFresh = false; }

    void ApplyVolume();

    const Component& m_owner;
    float m_volume = 1.0f;
    Subscription m_levels;
    AudioClipId m_clip = 0;
    double m_clipLength = 0.0;

    double m_position = 0.0;
    long long m_positionFrame = -1;
    bool m_positionFresh = false;
    // The device may stop on its own at the audio's end; this says it should sound.
    bool m_audioRunning = false;
    // Seconds run on, silent, past the end of audio shorter than its chart.
    double m_pastAudioEnd = 0.0;
    // The run-on has begun: each frame from now on adds its real time.
    bool m_runningOn = false;
    bool m_warnedPastAudioEnd = false;
};

}  // namespace mivo
