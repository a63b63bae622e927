#include "app/back_key_prompt.h"

#include "chart/mivo_song_player.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/render/text_renderer.h"

namespace mivo {
namespace {

// The states the pause button honours, but the action phase: there the back key
// asks to quit, as the home menu does.
bool PausesIn(GameState state) {
    return state == GameState::Playing || state == GameState::Continue || state == GameState::Resume ||
           state == GameState::Revive || state == GameState::Restart;
}

// As the pause button: not while the song's end is on its way (Paused would
// refuse Complete), nor before the audio has started.
bool SongLetsPause() {
    if (Mivo_SongPlayer::IS_WATING_FOR_SONG_END()) return false;
    Mivo_SongPlayer* player = Mivo_SongPlayer::Instance();
    return player && player->GetSongTime() > 0;
}

}  // namespace

void BackKeyPrompt::OnEnable() {
    BackPressHandler::AddListener(this);
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState) { SetAsking(false); });
    SetAsking(false);
}

void BackKeyPrompt::OnDisable() {
    BackPressHandler::RemoveListener(this);
    SetAsking(false);
}

bool BackKeyPrompt::OnBackPress() {
    StatesManager* states = StatesManager::Instance();
    if (!states) return false;
    if (AskingToQuit()) {
        GameSystem::Log("Back key: quitting", LogLevel::Debug);
        SettingManager::SaveAll();
        GetEngine().RequestQuit();
        return false;
    }
    const GameState state = states->GAMESTATE();
    if (PausesIn(state)) {
        if (SongLetsPause()) {
            states->PauseGame();
        } else {
            GameSystem::Log("Back key: no pause before the song plays or after its last note", LogLevel::Debug);
        }
        return false;
    }
    SetAsking(true);
    return false;
}

void BackKeyPrompt::SetAsking(bool asking) {
    m_questionLeft = asking ? questionSeconds : 0;
    if (!line) return;
    line->text = kQuitText;
    line->SetEnabled(asking);
}

void BackKeyPrompt::Update() {
    if (m_questionLeft <= 0) return;
    m_questionLeft -= GetEngine().GetTime().UnscaledDeltaTimeExact();
    if (m_questionLeft <= 0) SetAsking(false);
}

}  // namespace mivo
