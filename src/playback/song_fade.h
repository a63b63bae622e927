#pragma once
// The volume fade that follows every start of the song's audio: the volume is set
// to `start` at once, then moves linearly to `end` over `duration` seconds of game
// time, one step per frame, and is set to exactly `end` at the close.
//
// A routine of the song player's object: it stops with it. Starting a fade stops
// the running one. Main thread only.

#include "platform/routines/routine.h"
#include "platform/routines/routine_handle.h"

namespace mivo {

class Component;
class SongTrack;

class SongFade {
public:
    SongFade(const Component& owner, SongTrack& track) : m_owner(owner), m_track(track) {}
    SongFade(const SongFade&) = delete;
    SongFade& operator=(const SongFade&) = delete;

    void Start(double duration, float start, float end);
    void Stop() { m_fade.Stop(); }
    bool IsRunning() const { return m_fade.IsRunning(); }
    // Game time elapsed in the running (or last) fade.
    float Elapsed() const { return m_elapsed; }

private:
    Routine Run(double duration, float start, float end);

    const Component& m_owner;
    SongTrack& m_track;
    RoutineHandle m_fade;
    float m_elapsed = 0.0f;
};

}  // namespace mivo
