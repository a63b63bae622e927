/*
 * Plays a song from its preview point after a short wait, loading its audio first if the player
 * holds another clip. Both routes end in ScheduleStart.
 */
#include "playback/song_preview.h"

#include "core/game_system.h"
#include "core/log_level.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/routines/routine_runner.h"
#include "playback/mivo_song_player.h"

namespace mivo {

void SongPreview::Cancel() {
    // The new serial turns away a load callback that arrives later, while Stop ends a wait already
    // scheduled; a pending start can be in either stage.
    ++m_serial;
    m_wait.Stop();
}

void SongPreview::Preview(const SongInfo& song) {
    Cancel();
    m_player.PauseSong();
    const int serial = m_serial;
    const float start = song.previewStart;
    if (!song.id.empty() && song.id == Mivo_SongPlayer::LoadedSongId() && m_player.HasClip()) {
        ScheduleStart(start, serial);
        return;
    }
    m_player.LoadSong(song, [this, start, serial] { ScheduleStart(start, serial); });
}

void SongPreview::ScheduleStart(float previewStart, int serial) {
    if (serial != m_serial) return;  // cancelled while the audio loaded
    m_wait = m_player.GetEngine().Routines().DelayCall(
        Mivo_SongPlayer::previewDelaySeconds,
        [this, previewStart] {
            GameSystem::Log("StartPreview", LogLevel::Debug);
            // This marks the audio as moved, so entering ActionPhase or Playing resets the song
            // first.
            m_player.m_flow.OnPreviewPlayed();
            m_player.SkipTo(previewStart);
            m_player.PlaySong();
        },
        TimeKind::Game, &m_player.GetGameObject());
}

}  // namespace mivo
