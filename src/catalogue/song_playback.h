#pragma once
// Where the catalogue sends a song to be played or previewed: the chart reader
// and the song player of the running game, or a stand-in in tests.

#include <functional>
#include <string>

#include "catalogue/song_info.h"

namespace mivo {

class SongPlayback {
public:
    using Failed = std::function<void(const std::string& reason)>;
    virtual ~SongPlayback() = default;
    // Reads the chart and announces its notes; false when it cannot be read.
    virtual bool LoadChart(const SongInfo& song) = 0;
    // Loads the audio (at once, or in a later frame); `onFailed` runs when it cannot.
    virtual void LoadAudio(const SongInfo& song, Failed onFailed) = 0;
    virtual void Preview(const SongInfo& song) = 0;
    // The id of the song whose audio is loaded; empty when none.
    virtual std::string LoadedAudioId() const = 0;
};

// The game's own chart reader and the live song player of the scene. With no
// song player in the scene, audio loads and previews fail with one log line.
class GameSongPlayback final : public SongPlayback {
public:
    bool LoadChart(const SongInfo& song) override;
    void LoadAudio(const SongInfo& song, Failed onFailed) override;
    void Preview(const SongInfo& song) override;
    std::string LoadedAudioId() const override;
};

}  // namespace mivo
