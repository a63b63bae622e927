#pragma once
// Hands new defaults of the song tuning values (note speed, lives, touch
// sensitivity, lane offset, cat height) to the settings store only between
// songs. The note field and the cats read these settings as they play, so a
// default changed mid-song would move lanes, cats and notes under the player;
// held here instead, it takes effect when the next song starts.
//
// A song is under way from the moment its notes are laid out (in Home, the cats
// standing at home) until it ends (Complete, Failed) or the player leaves it for
// a menu; values that arrive in Home before the notes exist apply at once. What
// is held is handed over as soon as the song is over, or on the change to Home
// when the player leaves a paused song, before the field and the cats hear that
// change (this listener was added before theirs), so they read the new values
// when they reset for the next song.
//
// Main thread only. With no state machine (tests, tools) nothing is under way
// and every default is set at once.

#include <optional>
#include <utility>
#include <vector>

#include "core/game_state.h"
#include "core/setting_name.h"
#include "core/setting_value.h"
#include "platform/engine/event.h"

namespace mivo {

class SongTuningHandOver {
public:
    SongTuningHandOver();
    SongTuningHandOver(const SongTuningHandOver&) = delete;
    SongTuningHandOver& operator=(const SongTuningHandOver&) = delete;

    // Sets the default now, or holds it (the newest per setting) while a song is under way.
    void SetDefault(SettingName setting, SettingValue value);
    // How many settings wait for the next song.
    std::size_t HeldCount() const { return m_held.size(); }

    static bool SongUnderWay(GameState state);
    // The state machine's state is under way; in Home, only once the song's notes are laid out.
    static bool SongUnderWayNow();

private:
    void HandOver();
    std::vector<std::pair<SettingName, SettingValue>> m_held;
    Subscription m_listening;
};

}  // namespace mivo
