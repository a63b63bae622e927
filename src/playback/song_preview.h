#pragma once
// Song previews in the song list, played through the song player's own public
// operations: selecting a song pauses what plays, loads the song's audio when the
// player does not hold it yet, and 0.2 s (game time) after it is there plays from
// the song's preview start with the usual fade-in.
//
// A newer preview, StopPreview, entering Playing and the end of a song cancel a
// pending start, also one still waiting for its audio. Part of the song player;
// main thread only.

#include "catalogue/song_info.h"
#include "platform/routines/routine_handle.h"

namespace mivo {

class Mivo_SongPlayer;

class SongPreview {
public:
    explicit SongPreview(Mivo_SongPlayer& player) : m_player(player) {}
    SongPreview(const SongPreview&) = delete;
    SongPreview& operator=(const SongPreview&) = delete;

    void Preview(const SongInfo& song);
    // Cancels a pending preview start, leaving the audio as it is.
    void Cancel();

private:
    void ScheduleStart(float previewStart, int serial);

    Mivo_SongPlayer& m_player;
    RoutineHandle m_wait;
    // Counts cancellations: a preview start waiting for its load checks it.
    int m_serial = 0;
};

}  // namespace mivo
