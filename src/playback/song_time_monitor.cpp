/*
 * Formats the played time reported by the song player and shows or hides a label with it.
 */
#include "playback/song_time_monitor.h"

#include <cmath>
#include <cstdio>

#include "core/game_system.h"
#include "core/log_level.h"
#include "platform/engine/game_object.h"
#include "platform/render/text_renderer.h"
#include "playback/mivo_song_player.h"

namespace mivo {

std::string SongTimeMonitor::FormatPlayedTime(float playedTime) {
    // NaN needs its own test: it compares false with 0 and would otherwise reach the integer
    // casts, where its result is undefined.
    const double t = (std::isnan(playedTime) || playedTime < 0.0f) ? 0.0 : static_cast<double>(playedTime);
    const long long whole = static_cast<long long>(std::floor(t));
    const long long minutes = whole / 60;
    // For 75.678, whole is 75 and minutes 1, which leaves 15.678 here: 15 seconds and 67
    // hundredths. Each part is floored, so nothing rounds up to 60 or 100.
    const double rest = t - static_cast<double>(minutes * 60);
    const long long seconds = static_cast<long long>(std::floor(rest));
    const long long hundredths = static_cast<long long>(std::floor((rest - static_cast<double>(seconds)) * 100.0));
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", minutes, seconds, hundredths);
    return buffer;
}

void SongTimeMonitor::Awake() {
    ListenWhileEnabled(Mivo_SongPlayer::OnSongPlaying, [this](float playedTime) { ShowPlayedTime(playedTime); });
}

void SongTimeMonitor::ShowPlayedTime(float playedTime) {
    if (!text) {
        // The handler runs for each reported time, so the flag keeps the error to one log entry.
        if (!m_reportedMissingText) {
            m_reportedMissingText = true;
            GameSystem::Log(GetGameObject().Name() + ": SongTimeMonitor has no text label", LogLevel::Error);
        }
        return;
    }
    if (playedTime > 0.0f) {
        text->color = text->color.WithAlpha(1.0f);
        text->text = FormatPlayedTime(playedTime);
    } else {
        text->color = text->color.WithAlpha(0.0f);
    }
}

}  // namespace mivo
