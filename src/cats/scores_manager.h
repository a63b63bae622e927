#pragma once
// The score keeper: the score of the current song and the best score of each song
// ("song_highscore_" + id in the store, written to disk at once when it improves).
// One live instance, kept across scene loads. Complete and Failed record the score
// for the catalogue's current song (and, for the tutorial song, for every song of
// the active list whose id is part of the tutorial's id).
#include <string>
#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace mivo {

class ScoresManager : public Component {
public:
    static constexpr const char* SONG_HIGHSCORE = "song_highscore_";
    static constexpr int DEF_HIGHSCORE = -1;

    static ScoresManager* Instance();
    // The new score after every change and reset.
    static inline Event<int> OnPlayerScoreThisSongChanged;

    int Score() const { return m_score; }
    // Called by the notes. add <= 0: false, nothing changes.
    bool AddScoreCurrentSong(int add);
    // Score 0, raises OnPlayerScoreThisSongChanged(0).
    void InitScoreCurrentSongZero();
    // The best score stored for a song, DEF_HIGHSCORE when none.
    static int GetHighScore(const std::string& songId);
    // Records `score` as the best score of `songId` when it is higher (never
    // lowers; never stores a negative score).
    static void RecordHighScore(const std::string& songId, int score);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Subscription m_provided;  // its place in the engine's services: Instance()
    Subscription m_scoreAnswer;
    // Private members are the implementer's to change.
    void OnGameStateChanged(GameState state);
    // Complete / Failed: the best score of the current song (and the tutorial's songs).
    void RecordCurrentSong() const;
    int m_score = 0;
};

}  // namespace mivo
