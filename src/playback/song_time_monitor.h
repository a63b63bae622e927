#pragma once
// Shows the played time of the song as "mm:ss:hh" (minutes, seconds, hundredths,
// each at least two digits) on a text label of the gameplay scene, following the
// song player's OnSongPlaying while enabled. A played time of 0 (a reset song)
// hides the label by making it fully transparent.

#include <string>

#include "platform/engine/component.h"

namespace mivo {

class TextRenderer;

class SongTimeMonitor : public Component {
public:
    // Set by the scene before the object wakes; must live as long as this monitor.
    TextRenderer* text = nullptr;

    // 75.678 -> "01:15:67"; 3600 s and more keep counting minutes ("60:00:00").
    // Negative or NaN times read "00:00:00".
    static std::string FormatPlayedTime(float playedTime);

    // The handler of OnSongPlaying; public for the scene's own refreshes.
    void ShowPlayedTime(float playedTime);

protected:
    void Awake() override;

private:
    bool m_reportedMissingText = false;
};

}  // namespace mivo
