#include "app/current_song_loader.h"

#include <algorithm>

#include "catalogue/song_list_file.h"
#include "cats/scores_manager.h"
#include "chart/mivo_midi_loader.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"
#include "playback/mivo_song_player.h"

namespace mivo {

std::optional<SongInfo> FindBuiltInSong(const Resources& resources, const std::string& id, std::vector<SongInfo>* list) {
    for (std::string_view listName : kSongListNames) {
        std::vector<SongInfo> songs = ReadSongList(resources, listName);
        for (const SongInfo& song : songs) {
            if (!id.empty() && song.id != id) continue;
            SongInfo found = song;
            if (list) *list = std::move(songs);
            return found;
        }
    }
    return std::nullopt;
}

void CurrentSongLoader::Start() { Load(songId); }

void CurrentSongLoader::ChangeSong(const std::string& id) {
    if (StatesManager* machine = StatesManager::Instance()) {
        // Mid-round the new audio would take the music channel from the song being
        // played and stop its clock under the notes.
        const GameState state = machine->GAMESTATE();
        const auto& next = StatesManager::StatesMapFromKeyToValue();
        const auto allowed = next.find(state);
        const bool canGoHome = state == GameState::Home ||
                               (allowed != next.end() &&
                                std::find(allowed->second.begin(), allowed->second.end(), GameState::Home) !=
                                    allowed->second.end());
        if (!canGoHome) {
            PlatformLog::Warning("Song loading: the change to '" + id + "' was refused in state " +
                                 std::string(GameStateName(state)) + "; the round goes on with '" + m_song.id + "'");
            return;
        }
        machine->ChangeToHome(true);
    }
    songId = id;
    Load(id);
}

void CurrentSongLoader::Load(const std::string& id) {
    s_lastLoadFailed = false;
    std::vector<SongInfo> list;
    auto song = FindBuiltInSong(GetEngine().GetResources(), id, &list);
    if (!song) {
        Fail("no built-in song with the id '" + id + "'");
        return;
    }
    m_song = *song;
    m_status = Status::Loading;
    ScoresManager::SetCurrentSong(m_song, std::move(list));
    // The chart first: its notes are built while the audio loads.
    if (!Mivo_MidiLoader::LoadSong(m_song)) {
        Fail("the chart of '" + m_song.id + "' cannot be read");
        return;
    }
    Mivo_SongPlayer* player = Mivo_SongPlayer::Instance();
    if (!player) {
        Fail("the scene has no song player");
        return;
    }
    std::weak_ptr<const bool> alive = GetGameObject().AliveToken();
    player->LoadSong(
        m_song,
        [this, alive] {
            if (!alive.expired()) m_status = Status::Ready;
        },
        [this, alive](const std::string& reason) {
            if (!alive.expired()) Fail("the audio of '" + m_song.id + "' cannot be played: " + reason);
        });
}

void CurrentSongLoader::Fail(const std::string& why) {
    m_status = Status::Failed;
    s_lastLoadFailed = true;
    PlatformLog::Error("Song loading: " + why);
}

}  // namespace mivo
