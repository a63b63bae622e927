/*
 * Turns the class-wide events of the state machine and the song player into trace lines. The
 * constructor subscribes one callback per event; each builds a line, adds its own fields, then the
 * clock, and writes it. The Subscription members keep the callbacks connected.
 */
#include "core/game_trace_listener.h"

#include "core/game_trace.h"
#include "core/states_manager.h"
#include "playback/mivo_song_player.h"

namespace mivo {
namespace {

// The song clock where a song player lives; events outside a song carry none.
GameTrace::Line& WithClock(GameTrace::Line& line) {
    if (Mivo_SongPlayer* player = Mivo_SongPlayer::Instance()) line.Field("clock", player->GetSongClock());
    return line;
}

}  // namespace

GameTraceListener::GameTraceListener() {
    m_state = StatesManager::OnGameStateChanged.Subscribe([](GameState state) {
        // Checked at every event because a failed write closes the trace while this listener is
        // still subscribed, and Event asserts that the trace is open.
        if (!GameTrace::Enabled()) return;
        // Kept in a named variable because WithClock takes a non-const reference, which cannot
        // bind to a temporary.
        GameTrace::Line line = GameTrace::Event("state");
        line.Field("state", GameStateName(state));
        // Inside the notification the machine's last state is the one just left.
        if (StatesManager* machine = StatesManager::Instance()) line.Field("from", GameStateName(machine->LASTSTATE()));
        WithClock(line).Write();
    });
    m_rewind = Mivo_SongPlayer::OnRewindStarted.Subscribe([](float duration, float position) {
        if (!GameTrace::Enabled()) return;
        GameTrace::Line line = GameTrace::Event("rewind");
        line.Field("duration", duration).Field("position", position);
        WithClock(line).Write();
    });
    m_checkPoint = Mivo_SongPlayer::OnSongCheckPoint.Subscribe([](int seconds) {
        if (!GameTrace::Enabled()) return;
        GameTrace::Line line = GameTrace::Event("checkpoint");
        line.Field("seconds", seconds);
        WithClock(line).Write();
    });
    m_songEnd = Mivo_SongPlayer::OnSongEnd.Subscribe([] {
        if (!GameTrace::Enabled()) return;
        GameTrace::Line line = GameTrace::Event("song_end");
        WithClock(line).Write();
    });
}

}  // namespace mivo
