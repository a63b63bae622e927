#include "cats/scores_manager.h"

#include <string>
#include <variant>

#include "catalogue/song_manager.h"
#include "core/setting_manager.h"
#include "core/game_trace.h"
#include "core/states_manager.h"
#include "notefield/eatable_object.h"
#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"

namespace mivo {
namespace {

// Best scores sit in the same store as the settings: the app installs the engine's
// store there at start-up, tests an in-memory one.
KeyValueStore& ScoreStore() { return SettingManager::Store(); }

std::string HighScoreKey(const std::string& songId) { return std::string(ScoresManager::SONG_HIGHSCORE) + songId; }

// A best score only ever rises, also when this session's store meets a file it
// could not read at start: the higher of the two stays.
MergeChoice KeepHigherScore(const StoredValue& fileValue, const StoredValue& sessionValue) {
    const int* file = std::get_if<int>(&fileValue);
    const int* session = std::get_if<int>(&sessionValue);
    return file && session && *file > *session ? MergeChoice::File : MergeChoice::Session;
}

}  // namespace

ScoresManager* ScoresManager::Instance() { return LiveService<ScoresManager>(); }

void ScoresManager::Awake() {
    if (!ProvideSelf(*this, m_provided)) {
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    GameObject& object = GetGameObject();
    if (object.Parent() == nullptr) {
        object.GetWorld().KeepAcrossLoads(object);
    } else {
        // Only root objects can be kept: a score keeper under another object lives
        // and dies with its scene, and the scores of the next scene start again.
        PlatformLog::Warning("ScoresManager on '" + object.Name() +
                             "' is not a root object: it is not kept across scene loads");
    }
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    ListenWhileEnabled(GetEngine().Scenes().SceneLoaded, [this](const std::string&) { InitScoreCurrentSongZero(); });
    ListenWhileEnabled(EatableObject::OnScoreEarned, [this](int points) { AddScoreCurrentSong(points); });
    m_scoreAnswer = EatableObject::CurrentScore.Provide([this] { return m_score; });
    InitScoreCurrentSongZero();
}

void ScoresManager::OnDestroy() {
    m_provided.Reset();
    m_scoreAnswer.Reset();
}

bool ScoresManager::AddScoreCurrentSong(int add) {
    if (add <= 0) return false;
    m_score += add;
    if (GameTrace::Enabled()) GameTrace::Event("score").Field("add", add).Field("score", m_score).Write();
    OnPlayerScoreThisSongChanged.Raise(m_score);
    return true;
}

void ScoresManager::InitScoreCurrentSongZero() {
    m_score = 0;
    OnPlayerScoreThisSongChanged.Raise(0);
}

int ScoresManager::GetHighScore(const std::string& songId) {
    return ScoreStore().GetInt(HighScoreKey(songId), DEF_HIGHSCORE);
}

void ScoresManager::RecordHighScore(const std::string& songId, int score) {
    if (score < 0 || GetHighScore(songId) >= score) return;
    // Straight to the platform log, whatever the game's log level; good news, so information.
    PlatformLog::Info("RecordHighScore:" + songId + "=" + std::to_string(score));
    KeyValueStore& store = ScoreStore();
    // Here rather than at start: the store may be replaced (tests), and the rule
    // matters only for keys this session sets.
    store.SetMergeRule(ScoresManager::SONG_HIGHSCORE, KeepHigherScore);
    store.SetInt(HighScoreKey(songId), score);
    if (GameTrace::Enabled()) GameTrace::Event("best_score").Field("song", songId).Field("score", score).Write();
    // A best score is progress the player must not lose: on disk at once.
    store.Save();
}

void ScoresManager::OnGameStateChanged(GameState state) {
    switch (state) {
        case GameState::Home:
        case GameState::Restart:
            InitScoreCurrentSongZero();
            break;
        case GameState::Complete:
        case GameState::Failed:
            RecordCurrentSong();
            break;
        default:
            break;
    }
}

void ScoresManager::RecordCurrentSong() const {
    const SongManager* catalogue = SongManager::Instance();
    const SongInfo* song = catalogue ? catalogue->GetCurrentSong() : nullptr;
    if (!song) {
        PlatformLog::Warning("ScoresManager: no current song to record the score " + std::to_string(m_score) + " for");
        return;
    }
    RecordHighScore(song->id, m_score);
    if (!song->tutorial) return;
    // The tutorial plays pieces of real songs: their ids are part of its id, and
    // finishing it counts for each of them.
    for (const SongInfo& listed : catalogue->GetListSongs()) {
        if (listed.id.empty() || listed.id == song->id) continue;
        if (song->id.find(listed.id) != std::string::npos) RecordHighScore(listed.id, m_score);
    }
}

}  // namespace mivo
