#pragma once
// The song catalogue: the three built-in song lists, the songs imported while the
// app runs, the current song (persisted as "current_song"), the song selected in
// the song list, unlocks, the next-song proposal and the first-run tutorial song.
//
// One per engine, on an app-wide object kept across scene loads; it provides
// itself in the engine's service registry, so Instance() finds it while it lives.
//
// Loading (Initialize): the three lists are read one per frame, in order; then
// the current song is chosen (LoadCurrentSong) and OnLoadCompleted is raised. A
// list that is missing or unreadable is logged (by the reader) and counts as
// empty; when the active list is empty, the merged list of every song is shown
// instead (one Warning). When no song at all is left there is no current song,
// one Error line, and no OnLoadCompleted: every query answers "none".
//
// A later LoadCurrentSong (remote values or the settings changed the content
// direction) chooses again only when the active list changed (by ids, in order),
// and never in a round: while a song is played, or its result is shown, the new
// choice waits until the game next enters Home.
//
// Changing the song in the running game:
//     SongManager* songs = SongManager::Instance();
//     if (const SongInfo* song = songs->FindSong("caramel_catwalk")) {
//         songs->SetCurrentSong(*song);
//         songs->LoadSongForPlaying();   // chart now, audio in a later frame
//     }
// then the state machine's ChangeToHome(true) (or Restart) starts a round with it;
// only from a state that may go Home (paused, between rounds, the menus): the
// scene's CurrentSongLoader::ChangeSong does all of it with that check.
//
// Main thread: everything that writes the store (SetCurrentSong, UnlockSong,
// FinishTutorial) and ImportSong, when called from another thread, is handed to
// the main thread and runs at the start of the next frame.

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/song_choice.h"
#include "catalogue/song_info.h"
#include "catalogue/song_playback.h"
#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/routines/routine.h"

namespace mivo {

// The funnel steps of the first unlocks, numbered as the analytics funnel numbers them.
enum class SongFunnelEvent : std::int32_t { fn_song_unlock_1 = 12, fn_song_unlock_2 = 13 };

class SongManager : public Component {
public:
    static constexpr const char* CURRENT_SONG = "current_song";

    // The live catalogue of the current engine, or null.
    static SongManager* Instance();

    // --- Events ------------------------------------------------------------------
    static inline Event<const SongInfo&> OnSongSelected;
    // Declared for listeners; the catalogue itself never raises them.
    static inline Event<const SongInfo&> OnPreviewStart;
    static inline Event<const SongInfo&> OnPreviewStop;
    // A current song has been chosen (never raised without one).
    static inline Event<> OnLoadCompleted;
    // ImportSong's song (new or found again).
    static inline Event<const SongInfo&> onSongImported;
    // For analytics: the song the next events describe changed (loading for
    // playing, going back to the current song)...
    static inline Event<const SongInfo&> OnAnalyticsSongChanged;
    // ...a song was unlocked (raised before the flag is written)...
    static inline Event<const SongInfo&> OnSongUnlocked;
    // ...and the first and second unlock of the active list.
    static inline Event<SongFunnelEvent, const SongInfo&> OnUnlockFunnel;
    // The chart or the audio of a song handed to be played cannot be played.
    static inline Event<const SongInfo&, const std::string&> OnSongLoadFailed;

    // Where songs go to be played; null: the game's chart reader and song player.
    SongPlayback* playback = nullptr;

    // --- Loading -----------------------------------------------------------------
    // Starts the loading of the three lists; does nothing when loading or loaded.
    void Initialize();
    bool IsInitialized() const { return m_initialized; }
    // The end of loading, with the lists as read: merges, counts unlocks, marks
    // the catalogue loaded and chooses the current song. (Tests hand their own lists.)
    void CompleteLoading(SongLists lists);

    // --- Lists -------------------------------------------------------------------
    // The active list by ContentDirection (sorted by index).
    const std::vector<SongInfo>& GetListSongs() const;
    const std::vector<SongInfo>& GetLocalSongs() const { return m_localSongs; }
    const std::vector<SongInfo>& AllSongData() const { return m_allSongs; }
    const SongLists& BuiltInLists() const { return m_lists; }
    // The song with this id among every built-in and local song, or null.
    const SongInfo* FindSong(const std::string& songId) const;
    // index of the first song of the active list, 0 when it is empty.
    int GetFirstIndex() const;

    // --- The current song ----------------------------------------------------------
    // Null before a song was chosen, or when there is none to choose.
    const SongInfo* GetCurrentSong() const { return m_current ? &*m_current : nullptr; }
    // Makes it current and persists its id. A song that is not a tutorial song
    // ends the tutorial flag (the tutorial is not passed by that).
    void SetCurrentSong(const SongInfo& song);
    // Chooses the current song (see the top of this file) and raises OnLoadCompleted.
    void LoadCurrentSong();
    // Hands the current song to the chart reader and the song player. False when
    // there is no current song or its chart cannot be read. Asked again for the
    // same song in the same scene, it reads nothing again (the audio is asked for
    // again only when the player holds another song's); a new scene or a failed
    // load reads it afresh.
    bool LoadSongForPlaying();
    // The current song is the tutorial song, chosen while the tutorial is pending.
    bool IsTutorialSong() const { return m_isTutorial; }
    // Leaves the tutorial song for the first ordinary song and records the tutorial
    // as passed; nothing when the tutorial song is not current.
    void FinishTutorial();
    // A new choice is waiting for the round to end.
    bool HasPendingChoice() const { return m_choicePending; }

    // --- Selection and preview (the song list) --------------------------------------
    void SelectSong(const SongInfo& song);
    const SongInfo* SelectedSong() const { return m_selected ? &*m_selected : nullptr; }
    bool IsSelectedSong(const std::string& songId) const { return m_selected && m_selected->id == songId; }
    // Drops the selection; gives the song player the current song again when
    // another song's audio is loaded.
    void RevertToCurrentSong();

    // --- Unlocks -------------------------------------------------------------------
    static bool IsSongUnlocked(const std::string& songId);
    void UnlockSong(const SongInfo& song);
    void CountNumberSongUnlocked();
    int TotalSongUnlocked() const { return m_totalSongUnlocked; }

    // --- After a result --------------------------------------------------------------
    std::optional<SongInfo> GetNextSong() const;

    // --- Local songs ------------------------------------------------------------------
    // Adds (or finds) the song of this chart and raises onSongImported; nothing when
    // nobody listens.
    void ImportSong(const std::string& filePath);
    SongInfo AddLocalSong(const std::string& filePath);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Private members are the implementer's to change.
    Routine LoadLists();
    const std::vector<SongInfo>& ListByContentDirection() const;
    void ChooseCurrentSong();
    SongPlayback& Playback();
    void LoadAudioForPlaying(const SongInfo& song);
    // Off the main thread: hands `work` to the main thread and answers true.
    bool HandToMainThread(std::function<void()> work, const char* what);
    static bool InRound(GameState state);

    SongLists m_lists;
    std::vector<SongInfo> m_allSongs;
    std::vector<SongInfo> m_localSongs;
    std::optional<SongInfo> m_current;
    std::optional<SongInfo> m_selected;
    // The song whose chart was last handed over for playing in this scene.
    std::optional<std::string> m_loadedForPlaying;
    bool m_initialized = false;
    bool m_loading = false;
    bool m_isTutorial = false;
    int m_totalSongUnlocked = 0;
    // The ids of the list the current song was last chosen from.
    std::optional<std::vector<std::string>> m_choiceIds;
    bool m_choicePending = false;
    GameSongPlayback m_gamePlayback;
    Subscription m_provided;
    std::thread::id m_mainThread;
    MainThreadPoster m_poster;
};

}  // namespace mivo
