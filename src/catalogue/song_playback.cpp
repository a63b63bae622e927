/*
 * Forwards each request to the chart reader or to the song player live at that moment; the player
 * is looked up on every call, so no pointer to it is kept between scenes.
 */
#include "catalogue/song_playback.h"

#include "chart/mivo_midi_loader.h"
#include "playback/mivo_song_player.h"
#include "platform/log/platform_log.h"

namespace mivo {

bool GameSongPlayback::LoadChart(const SongInfo& song) { return Mivo_MidiLoader::LoadSong(song); }

void GameSongPlayback::LoadAudio(const SongInfo& song, Failed onFailed) {
    Mivo_SongPlayer* player = Mivo_SongPlayer::Instance();
    if (!player) {
        // Runs inside this call, so a caller may hear of the failure before LoadAudio returns.
        if (onFailed) onFailed("there is no song player in the scene");
        return;
    }
    player->LoadSong(song, {}, std::move(onFailed));
}

void GameSongPlayback::Preview(const SongInfo& song) {
    if (Mivo_SongPlayer* player = Mivo_SongPlayer::Instance()) {
        player->PreviewSong(song);
    } else {
        // Preview has no failure callback, so this line is the only sign of it.
        PlatformLog::Warning("Song preview of '" + song.id + "': there is no song player in the scene");
    }
}

std::string GameSongPlayback::LoadedAudioId() const { return Mivo_SongPlayer::LoadedSongId(); }

}  // namespace mivo
