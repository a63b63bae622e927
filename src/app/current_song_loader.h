#pragma once
// Brings the catalogue's current song into the gameplay scene "Main": as soon as
// the catalogue has chosen one (already, or when its OnLoadCompleted comes) the
// song goes to the chart reader and the song player (SongManager::
// LoadSongForPlaying), and again at every later choice.
//
// `songId` (the command line's --song) plays that song instead: it becomes the
// current song through SetCurrentSong, as a player's choice in the song list
// does, so it is also the current song of the next run.
//
// One per gameplay scene; it loads on its first frame, and again on ChangeSong.
#include <string>
#include "platform/engine/component.h"

namespace mivo {

struct SongInfo;

class CurrentSongLoader : public Component {
public:
    std::string songId;  // set by the scene; empty: the catalogue's current song

    // A new song in the running game: back Home with a reset (the note field, its
    // pools, the score, the lives and the song player start over), then `id` (a
    // built-in or imported song) becomes the catalogue's current song and is
    // loaded for playing. Only from a state that may go Home (paused, between
    // rounds, the menus): asked for in the middle of play, or for an unknown id, it
    // is refused with one warning (false) and the round goes on.
    bool ChangeSong(const std::string& id);
    // The song the last loader of a gameplay scene tried cannot be played (the
    // program's summary and its run-until-a-state loop read it).
    static bool LastLoadFailed() { return s_lastLoadFailed; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void LoadChosenSong();
    void Fail(const std::string& why);

    bool m_started = false;
    bool m_told = false;  // the catalogue loaded without a song: said once
    static inline bool s_lastLoadFailed = false;
};

}  // namespace mivo
