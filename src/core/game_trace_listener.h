#pragma once
// Writes the game flow's own events to the trace (see game_trace.h):
//   {"event":"state","state":"Home","from":"Loading",...}   every accepted state change
//   {"event":"rewind","duration":1,"position":41.3,...}      the song player's rewinds
//   {"event":"checkpoint","seconds":15,...}                   song checkpoints (15, 30, 45 s)
//   {"event":"song_end",...}                                  the song player's end of song
// Each line also holds "clock", the song clock in seconds, while a song player lives.
//
// The program makes one right after opening the trace, only when `--trace` is
// given, and destroys it before closing the trace; it listens for as long as it
// lives. The class-wide events it subscribes to need no scene object.

#include "platform/engine/event.h"

namespace mivo {

class GameTraceListener {
public:
    GameTraceListener();
    GameTraceListener(const GameTraceListener&) = delete;
    GameTraceListener& operator=(const GameTraceListener&) = delete;

private:
    Subscription m_state;
    Subscription m_rewind;
    Subscription m_checkPoint;
    Subscription m_songEnd;
};

}  // namespace mivo
