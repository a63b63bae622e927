#pragma once
// Loads the song the gameplay scene plays: its chart into the chart reader (which
// makes the note field build the notes) and its audio into the song player, and
// tells the score keeper which song is played.
//
// This is the first version of the road a song takes into "Main": the song is a
// built-in one chosen by id (empty: the first song of the packaged lists). The
// song catalogue, when it comes, takes over the choice of song and calls the same
// two loaders; nothing else in the scene needs to change.
//
// One per gameplay scene; it loads on its first frame, and again on ChangeSong.
#include <optional>
#include <string>
#include <vector>
#include "catalogue/song_info.h"
#include "platform/engine/component.h"
#include "platform/resources/resources.h"

namespace mivo {

// The built-in song with this id (empty: the first listed), read from the
// packaged song lists; the list it was found in goes to `list` when given.
std::optional<SongInfo> FindBuiltInSong(const Resources& resources, const std::string& id,
                                        std::vector<SongInfo>* list = nullptr);

class CurrentSongLoader : public Component {
public:
    enum class Status { Waiting, Loading, Ready, Failed };

    std::string songId;  // set by the scene; empty: the first built-in song

    Status GetStatus() const { return m_status; }
    // A new song in the running game: back Home with a reset (the note field, its
    // pools, the score, the lives and the song player start over), then the chart
    // and the audio of the built-in song `id`, as at the scene's start. Only from
    // a state that may go Home (paused, between rounds, the menus): asked for in
    // the middle of play it is refused with one warning and the round goes on.
    void ChangeSong(const std::string& id);
    // The song the last loader of a gameplay scene tried cannot be played (the
    // program's summary and its run-until-a-state loop read it).
    static bool LastLoadFailed() { return s_lastLoadFailed; }
    // The song being played (valid once loading began).
    const SongInfo& Song() const { return m_song; }

protected:
    void Start() override;

private:
    void Load(const std::string& id);
    void Fail(const std::string& why);

    Status m_status = Status::Waiting;
    SongInfo m_song;
    static inline bool s_lastLoadFailed = false;
};

}  // namespace mivo
