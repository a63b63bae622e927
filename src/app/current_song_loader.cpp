#include "app/current_song_loader.h"

#include "catalogue/song_manager.h"
#include "platform/log/platform_log.h"

namespace mivo {

void CurrentSongLoader::Awake() {
    ListenWhileEnabled(SongManager::OnLoadCompleted, [this] {
        if (m_started) LoadChosenSong();
    });
    ListenWhileEnabled(SongManager::OnSongLoadFailed, [this](const SongInfo& song, const std::string& reason) {
        Fail("'" + song.id + "' cannot be played: " + reason);
    });
}

void CurrentSongLoader::Start() {
    s_lastLoadFailed = false;
    m_started = true;
    const SongManager* catalogue = SongManager::Instance();
    if (!catalogue) {
        Fail("there is no song catalogue");
        return;
    }
    if (catalogue->IsInitialized()) LoadChosenSong();
}

void CurrentSongLoader::LoadChosenSong() {
    SongManager* catalogue = SongManager::Instance();
    if (!catalogue) return;
    if (!songId.empty()) {
        const SongInfo* song = catalogue->FindSong(songId);
        if (!song) {
            Fail("no song with the id '" + songId + "'");
            return;
        }
        catalogue->SetCurrentSong(*song);
        songId.clear();  // asked once: later choices of the catalogue are played
    }
    if (!catalogue->GetCurrentSong()) {
        Fail("the catalogue has no song to play");
        return;
    }
    s_lastLoadFailed = false;
    catalogue->LoadSongForPlaying();  // a failure comes back through OnSongLoadFailed
}

void CurrentSongLoader::Fail(const std::string& why) {
    s_lastLoadFailed = true;
    PlatformLog::Error("Song loading: " + why);
}

}  // namespace mivo
