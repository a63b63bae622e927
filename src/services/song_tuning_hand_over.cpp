#include "services/song_tuning_hand_over.h"

#include <algorithm>
#include <string>

#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "notefield/eatable_generator.h"
#include "platform/log/platform_log.h"

namespace mivo {

SongTuningHandOver::SongTuningHandOver() {
    m_listening = StatesManager::OnGameStateChanged.Subscribe([this](GameState state) {
        if (m_held.empty()) return;
        // Home starts a song (a paused one left for Home ends there); any state
        // outside a song means the last one ended. Restart always follows one.
        if (state == GameState::Home || !SongUnderWay(state)) HandOver();
    });
}

bool SongTuningHandOver::SongUnderWay(GameState state) {
    switch (state) {
        case GameState::Home:
        case GameState::ActionPhase:
        case GameState::Playing:
        case GameState::Paused:
        case GameState::Missed:
        case GameState::ShowRevive:
        case GameState::Continue:
        case GameState::Resume:
        case GameState::Revive:
        case GameState::Restart:
            return true;
        default:
            return false;
    }
}

bool SongTuningHandOver::SongUnderWayNow() {
    const StatesManager* states = StatesManager::Instance();
    if (!states || !SongUnderWay(states->GAMESTATE())) return false;
    // A song in Home whose notes are not laid out yet has shown nothing of these values.
    if (states->GAMESTATE() == GameState::Home) {
        const EatableGenerator* field = EatableGenerator::Instance();
        return field && field->NotesGenerated();
    }
    return true;
}

void SongTuningHandOver::SetDefault(SettingName setting, SettingValue value) {
    if (!SongUnderWayNow()) {
        SettingManager::SetDefault(setting, std::move(value));
        return;
    }
    const auto same = [setting](const auto& held) { return held.first == setting; };
    if (auto found = std::find_if(m_held.begin(), m_held.end(), same); found != m_held.end()) {
        found->second = std::move(value);
    } else {
        m_held.emplace_back(setting, std::move(value));
    }
}

void SongTuningHandOver::HandOver() {
    PlatformLog::Info("RemoteConfig: " + std::to_string(m_held.size()) +
                      " tuning values that arrived during the last song are the defaults now");
    // Taken first: a default's log line could in principle reach a listener that sets another.
    std::vector<std::pair<SettingName, SettingValue>> held = std::move(m_held);
    m_held.clear();
    for (auto& [setting, value] : held) SettingManager::SetDefault(setting, std::move(value));
}

}  // namespace mivo
