/*
 * Feeds the song player from the catalogue through one path, LoadChosenSong, which is reached from
 * Start, from the catalogue's load event and from ChangeSong. Catalogue and scene may become ready
 * in either order, so a flag set in Start decides which of the two triggers the first load.
 * Problems end in Fail, which logs them and sets a flag shared by all loaders; the next load
 * attempt clears it.
 */
#include "app/current_song_loader.h"

#include <algorithm>

#include "catalogue/song_manager.h"
#include "core/states_manager.h"
#include "platform/log/platform_log.h"

namespace mivo {
namespace {

// Home itself passes without a table lookup; a state with no entry in the table is refused.
bool MayGoHome(GameState state) {
    if (state == GameState::Home) return true;
    const auto& next = StatesManager::StatesMapFromKeyToValue();
    const auto allowed = next.find(state);
    return allowed != next.end() &&
           std::find(allowed->second.begin(), allowed->second.end(), GameState::Home) != allowed->second.end();
}

}  // namespace

void CurrentSongLoader::Awake() {
    // A new scene's loader speaks for the new scene only.
    s_lastLoadFailed = false;
    ListenWhileEnabled(SongManager::OnLoadCompleted, [this] {
        // An event that comes before Start is dropped here, because Start then finds the catalogue
        // initialized and loads the song itself.
        if (m_started) LoadChosenSong();
    });
    ListenWhileEnabled(SongManager::OnSongLoadFailed, [this](const SongInfo& song, const std::string& reason) {
        Fail("'" + song.id + "' cannot be played: " + reason);
    });
}

void CurrentSongLoader::Start() {
    m_started = true;
    const SongManager* catalogue = SongManager::Instance();
    if (!catalogue) {
        Fail("there is no song catalogue");
        return;
    }
    if (catalogue->IsInitialized()) LoadChosenSong();
}

void CurrentSongLoader::Update() {
    // A catalogue that loaded without a single song raises no OnLoadCompleted.
    const SongManager* catalogue = SongManager::Instance();
    // Polled each frame, since no event reports this case; m_told keeps the error from being
    // logged again on every later frame.
    if (m_told || !catalogue || !catalogue->IsInitialized() || catalogue->GetCurrentSong()) return;
    m_told = true;
    Fail("the catalogue has no song to play");
}

bool CurrentSongLoader::ChangeSong(const std::string& id) {
    SongManager* catalogue = SongManager::Instance();
    const SongInfo* song = catalogue ? catalogue->FindSong(id) : nullptr;
    const SongInfo* current = catalogue ? catalogue->GetCurrentSong() : nullptr;
    const std::string playing = current ? current->id : "none";
    if (!song) {
        PlatformLog::Warning("Song loading: there is no song with the id '" + id + "'; the game goes on with '" +
                             playing + "'");
        return false;
    }
    // Without a state machine there is no round to protect, so the song is changed directly.
    if (StatesManager* machine = StatesManager::Instance()) {
        // Mid-round the new audio would take the music channel from the song being
        // played and stop its clock under the notes.
        const GameState state = machine->GAMESTATE();
        if (!MayGoHome(state)) {
            PlatformLog::Warning("Song loading: the change to '" + id + "' was refused in state " +
                                 std::string(GameStateName(state)) + "; the round goes on with '" + playing + "'");
            return false;
        }
        machine->ChangeToHome(true);
    }
    // A song id still pending from the scene would otherwise make LoadChosenSong replace the song
    // chosen here.
    songId.clear();
    catalogue->SetCurrentSong(*song);
    LoadChosenSong();
    return true;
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
    // Cleared before the call, so a failure reported while it runs is not wiped out.
    s_lastLoadFailed = false;
    catalogue->LoadSongForPlaying();  // a failure comes back through OnSongLoadFailed
}

void CurrentSongLoader::Fail(const std::string& why) {
    s_lastLoadFailed = true;
    PlatformLog::Error("Song loading: " + why);
}

}  // namespace mivo
