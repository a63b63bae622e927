#include "app/back_key_prompt.h"

#include "core/game_system.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/render/text_renderer.h"
#include "playback/mivo_song_player.h"

namespace mivo {
namespace {

// As the pause button: only while the song runs, not before its audio has
// started and not once its end is on its way (Paused would refuse Complete).
bool SongLetsPause(GameState state) {
    if (state != GameState::Playing || Mivo_SongPlayer::IS_WATING_FOR_SONG_END()) return false;
    Mivo_SongPlayer* player = Mivo_SongPlayer::Instance();
    return player && player->GetSongTime() > 0;
}

}  // namespace

void BackKeyPrompt::OnEnable() {
    BackPressHandler::AddListener(this);
    // Only play starting takes the question back. A miss moves on to Continue by
    // itself 2 s later; dropping the question then made a second Escape ask again.
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) {
        if (state == GameState::Playing) SetAsking(false);
    });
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
    if (SongLetsPause(states->GAMESTATE())) {
        states->PauseGame();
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
