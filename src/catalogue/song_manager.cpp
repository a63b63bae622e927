/*
 * Loads the song lists, keeps the current and the selected song, and asks the playback for charts
 * and audio. Initialize starts a routine that ends in CompleteLoading, which merges the lists and
 * makes the first choice; later list changes go through LoadCurrentSong, which puts the choice off
 * until Home while a round runs. LoadSongForPlaying then works on the current song and remembers
 * its id, so repeated requests do not read the chart again. Methods that begin with
 * HandToMainThread may be called from another thread; the others work on the shared state
 * directly.
 */
#include "catalogue/song_manager.h"

#include <utility>

#include "catalogue/local_song.h"
#include "catalogue/song_list_file.h"
#include "catalogue/song_unlocks.h"
#include "cats/scores_manager.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"
#include "platform/routines/routine_runner.h"
#include "platform/store/key_value_store.h"

namespace mivo {

// Null while no engine is current, so callers must check.
SongManager* SongManager::Instance() {
    Engine* engine = Engine::Current();
    return engine ? engine->Services().Find<SongManager>() : nullptr;
}

void SongManager::Awake() {
    // HandToMainThread compares against this id, so Awake has to run on the main thread.
    m_mainThread = std::this_thread::get_id();
    m_poster = GetEngine().MainThread().Poster();
    m_provided = GetEngine().Services().Provide<SongManager>(*this);
    if (!m_provided.Active()) {
        // The registry logged the second provider; the first one stays the catalogue.
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    // A new scene has a new note field and song player: they need the song again.
    ListenWhileEnabled(GetEngine().Scenes().SceneLoaded, [this](const std::string&) { m_loadedForPlaying.reset(); });
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) {
        if (state == GameState::Home && m_choicePending) {
            m_choicePending = false;
            ChooseCurrentSong();
        }
    });
}

void SongManager::OnDestroy() { m_provided = {}; }

SongPlayback& SongManager::Playback() { return playback ? *playback : m_gamePlayback; }

// False means the caller is on the main thread and should carry on. True means it must return at
// once, whether the work was posted or dropped. The posted work calls the same method again, which
// then gets false here and runs through.
bool SongManager::HandToMainThread(std::function<void()> work, const char* what) {
    if (std::this_thread::get_id() == m_mainThread) return false;
    // The store and the game objects belong to the main thread.
    std::weak_ptr<const bool> alive = GetGameObject().AliveToken();
    // The token is checked when the work runs, not when it is posted, because the manager may be
    // destroyed in between and the work uses its `this`.
    if (!m_poster.Post([alive, work = std::move(work)] {
            if (!alive.expired()) work();
        })) {
        PlatformLog::Warning(std::string("SongManager: ") + what + " from another thread after the game ended; dropped");
    }
    return true;
}

// Lists the states outside a round; a state added later counts as a round until it is named here,
// which only delays a new choice until Home.
bool SongManager::InRound(GameState state) {
    switch (state) {
        case GameState::None:
        case GameState::All:
        case GameState::Loading:
        case GameState::Home:
        case GameState::ActionPhase:
        case GameState::SelectSong:
        case GameState::Settings:
        case GameState::SelectSkin:
        case GameState::Shop:
            return false;
        default:
            return true;
    }
}

// --- Loading -------------------------------------------------------------------------

void SongManager::Initialize() {
    // Reading takes several frames and m_initialized is set only at the end, so m_loading has to
    // stop a second start in the meantime.
    if (m_initialized || m_loading) return;
    m_loading = true;
    GetEngine().Routines().Start(LoadLists(), &GetGameObject());
}

Routine SongManager::LoadLists() {
    // Filled locally and handed over in one go, so the members never show a half-loaded catalogue.
    SongLists lists;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // One list per frame: the lists never hold a frame all together.
        if (i > 0) co_await NextFrame();
        lists[i] = ReadSongList(GetEngine().GetResources(), kSongListNames[i]);
    }
    CompleteLoading(std::move(lists));
}

// The order matters: the merge needs m_lists in place, and the count and the choice read the
// merged result. The choice comes last because it raises OnLoadCompleted, whose listeners may then
// use the lists and the unlock count.
void SongManager::CompleteLoading(SongLists lists) {
    m_loading = false;
    m_lists = std::move(lists);
    for (auto& list : m_lists) SortSongs(list);
    m_allSongs = MergeSongLists(m_lists);
    m_initialized = true;
    CountNumberSongUnlocked();
    m_choiceIds.reset();
    ChooseCurrentSong();
}

// --- Lists ---------------------------------------------------------------------------

const std::vector<SongInfo>& SongManager::ListByContentDirection() const {
    switch (ActiveListFor(SettingManager::GetInt(SettingName::ContentDirection))) {
        case ActiveList::First: return m_lists[0];
        case ActiveList::Second: return m_lists[1];
        case ActiveList::Third: return m_lists[2];
        case ActiveList::All: return m_allSongs;
    }
    return m_lists[0];
}

const std::vector<SongInfo>& SongManager::GetListSongs() const {
    // A list that could not be read shows every song rather than none.
    const std::vector<SongInfo>& list = ListByContentDirection();
    // The result can still be empty, when none of the three lists holds a song.
    return list.empty() ? m_allSongs : list;
}

// The pointer leads into a member vector: a later import can move the local songs, so don't keep
// it.
const SongInfo* SongManager::FindSong(const std::string& songId) const {
    for (const auto* list : {&m_allSongs, &m_localSongs}) {
        for (const SongInfo& song : *list) {
            if (song.id == songId) return &song;
        }
    }
    return nullptr;
}

int SongManager::GetFirstIndex() const {
    const auto& list = GetListSongs();
    return list.empty() ? 0 : list.front().index;
}

// --- The current song ------------------------------------------------------------------

void SongManager::LoadCurrentSong() {
    if (!m_initialized) {
        // The end of loading chooses.
        GameSystem::Log("SongManager: the song lists are still loading; the song is chosen when they are",
                        LogLevel::Debug);
        return;
    }
    // Compares the ids the last choice was made from, not the setting, so moving to a list with
    // the same songs in the same order keeps the current song.
    if (m_choiceIds && SameSongIds(GetListSongs(), *m_choiceIds)) {
        m_choicePending = false;  // changed and changed back within one round
        GameSystem::Log("SongManager: the song list is unchanged; the current song stays", LogLevel::Debug);
        return;
    }
    const StatesManager* states = StatesManager::Instance();
    if (states && InRound(states->GAMESTATE())) {
        PlatformLog::Info("SongManager: the song list changed during a round; the song is chosen again at Home");
        m_choicePending = true;
        return;
    }
    ChooseCurrentSong();
}

void SongManager::ChooseCurrentSong() {
    const std::vector<SongInfo>& list = GetListSongs();
    // Remembered even for an empty list, so asking again with nothing changed does not repeat the
    // error below.
    m_choiceIds = SongIds(list);
    m_current.reset();
    m_isTutorial = false;
    if (list.empty()) {
        PlatformLog::Error("SongManager: no song list holds a song; there is no song to play");
        return;
    }
    if (ListByContentDirection().empty()) {
        PlatformLog::Warning("SongManager: the song list of ContentDirection " +
                             std::to_string(SettingManager::GetInt(SettingName::ContentDirection)) +
                             " holds no song; every song is shown instead");
    }
    const std::string stored = SettingManager::Store().GetString(CURRENT_SONG, "");
    const CurrentSongChoice choice = mivo::ChooseCurrentSong(list, stored, SettingManager::GetBool(SettingName::TutorialPassed));
    // The index is always set here, since the list is not empty. The song is copied, so it doesn't
    // depend on the list afterwards.
    m_current = list[*choice.index];
    m_isTutorial = choice.isTutorial;
    GameSystem::Log("SongDataManager.OnInitialized:" + m_current->id, LogLevel::Debug);
    // Reached only when a song was chosen; with no song at all, listeners hear nothing.
    OnLoadCompleted.Raise();
}

void SongManager::SetCurrentSong(const SongInfo& song) {
    // The song is captured by value, because the caller's reference may be gone when the work
    // runs.
    if (HandToMainThread([this, song] { SetCurrentSong(song); }, "SetCurrentSong")) return;
    m_current = song;
    // Only clears the flag; it is set by ChooseCurrentSong alone, so picking a tutorial song here
    // doesn't start the tutorial.
    if (!song.tutorial) m_isTutorial = false;
    KeyValueStore& store = SettingManager::Store();
    store.SetString(CURRENT_SONG, song.id);
    store.Save();
}

// True means that the chart is read and the audio asked for; an audio failure is reported through
// OnSongLoadFailed.
bool SongManager::LoadSongForPlaying() {
    if (!m_current) {
        PlatformLog::Warning("SongManager: no current song to load for playing");
        return false;
    }
    // A copy, because a listener of the events below may set another current song while this one
    // is being loaded.
    const SongInfo song = *m_current;
    // The song list, the home menu and the scene's loader may each ask in one change
    // of song: the chart is read once per song (and again in a new scene, or after a
    // failure), and the audio is asked for only when the player holds another song's.
    if (m_loadedForPlaying == song.id) {
        GameSystem::Log("Song Manager: '" + song.id + "' is loaded for playing already", LogLevel::Debug);
        // A preview may have put another song's audio in the player while the chart stayed loaded.
        if (Playback().LoadedAudioId() != song.id) LoadAudioForPlaying(song);
        return true;
    }
    GameSystem::Log("Song Manager Loading song", LogLevel::Debug);
    OnAnalyticsSongChanged.Raise(song);
    if (!Playback().LoadChart(song)) {
        m_loadedForPlaying.reset();
        OnSongLoadFailed.Raise(song, "its chart cannot be read");
        return false;
    }
    // Set before the audio is asked for, so that a failure reported straight away finds the id and
    // clears it instead of being overwritten.
    m_loadedForPlaying = song.id;
    LoadAudioForPlaying(song);
    return true;
}

void SongManager::LoadAudioForPlaying(const SongInfo& song) {
    // The failure may arrive late. The token guards the members against a destroyed manager, and
    // comparing ids keeps the failure of an earlier song from clearing the mark of a newer one.
    // The event is raised in either case.
    Playback().LoadAudio(song, [this, song, alive = std::weak_ptr<const bool>(GetGameObject().AliveToken())](
                                   const std::string& reason) {
        // Asked again, a song whose audio failed is loaded afresh.
        if (!alive.expired() && m_loadedForPlaying == song.id) m_loadedForPlaying.reset();
        OnSongLoadFailed.Raise(song, reason);
    });
}

void SongManager::FinishTutorial() {
    if (HandToMainThread([this] { FinishTutorial(); }, "FinishTutorial")) return;
    // Makes a second call, or one outside the tutorial, do nothing.
    if (!m_isTutorial) return;
    m_isTutorial = false;
    const std::vector<SongInfo>& list = GetListSongs();
    // The next song is saved before the tutorial is marked as passed, so stopping between the two
    // brings the tutorial back at the next start. With no ordinary song the current one stays, and
    // the tutorial still counts as passed.
    if (const auto first = FirstOrdinarySong(list)) SetCurrentSong(list[*first]);
    SettingManager::SetBool(SettingName::TutorialPassed, true);
    SettingManager::SaveAll();
}

// --- Selection and preview ----------------------------------------------------------------

void SongManager::SelectSong(const SongInfo& song) {
    // Selecting leaves m_current and the stored id alone; only SetCurrentSong changes those.
    m_selected = song;
    OnSongSelected.Raise(song);
    Playback().Preview(song);
}

void SongManager::RevertToCurrentSong() {
    m_selected.reset();
    // Nothing is reloaded when the player already holds the current song's audio, for example when
    // no preview replaced it.
    if (!m_current || Playback().LoadedAudioId() == m_current->id) return;
    const SongInfo song = *m_current;
    OnAnalyticsSongChanged.Raise(song);
    Playback().LoadAudio(song, [song](const std::string& reason) { OnSongLoadFailed.Raise(song, reason); });
}

// --- Unlocks ----------------------------------------------------------------------------

bool SongManager::IsSongUnlocked(const std::string& songId) { return mivo::IsSongUnlocked(songId); }

void SongManager::UnlockSong(const SongInfo& song) {
    if (HandToMainThread([this, song] { UnlockSong(song); }, "UnlockSong")) return;
    // Raised before the unlock is stored and counted, so listeners still see the old total; the
    // funnel events below come after both.
    OnSongUnlocked.Raise(song);
    StoreSongUnlocked(song.id);
    CountNumberSongUnlocked();
    if (m_totalSongUnlocked == 1) OnUnlockFunnel.Raise(SongFunnelEvent::fn_song_unlock_1, song);
    if (m_totalSongUnlocked == 2) OnUnlockFunnel.Raise(SongFunnelEvent::fn_song_unlock_2, song);
}

// Counts afresh over the list in use, so the total depends on ContentDirection as well as on the
// unlocks.
void SongManager::CountNumberSongUnlocked() { m_totalSongUnlocked = CountUnlockedSongs(GetListSongs()); }

// --- After a result -----------------------------------------------------------------------

std::optional<SongInfo> SongManager::GetNextSong() const {
    const std::vector<SongInfo>& list = GetListSongs();
    // Without a current song the empty id matches nothing, so only unplayed or locked songs can be
    // proposed. A best score of 0 counts as played; a negative one means there is none.
    const auto next = ChooseNextSong(
        list, m_current ? m_current->id : std::string(),
        [](const SongInfo& song) { return ScoresManager::GetHighScore(song.id) >= 0; },
        [](const SongInfo& song) { return song.IsAvailableToPlay(); });
    if (!next) return std::nullopt;
    return list[*next];
}

// --- Local songs ----------------------------------------------------------------------------

void SongManager::ImportSong(const std::string& filePath) {
    if (HandToMainThread([this, filePath] { ImportSong(filePath); }, "ImportSong")) return;
    // With nobody listening the file is not added at all.
    if (onSongImported.ListenerCount() == 0) return;
    onSongImported.Raise(AddLocalSong(filePath));
}

// Importing the same path again returns the entry already there, so a song is held once. Imported
// songs stay in m_localSongs: FindSong finds them, but GetListSongs does not show them and
// GetNextSong does not propose them.
SongInfo SongManager::AddLocalSong(const std::string& filePath) {
    for (const SongInfo& song : m_localSongs) {
        if (song.isLocal && song.fileData == filePath) return song;
    }
    m_localSongs.push_back(MakeLocalSong(filePath));
    GameSystem::Log("SongManager: imported '" + filePath + "' as " + m_localSongs.back().id, LogLevel::Debug);
    return m_localSongs.back();
}

}  // namespace mivo
