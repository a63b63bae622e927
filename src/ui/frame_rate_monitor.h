#pragma once
// The frame-rate display of admin mode: "60 fps" at a corner of the screen,
// counted over windows of kWindowSeconds of real time (so it reads the same
// while the game's time is stopped).

#include <string>

#include "platform/ui/ui_text.h"

namespace mivo {

class FrameRateMonitor : public UiText {
public:
    static constexpr float kWindowSeconds = 0.5f;

    explicit FrameRateMonitor(std::string id = {});

    // 29.6 frames a second -> "30 fps"; no time yet -> "-- fps".
    static std::string Format(int frames, float seconds);

    void OnUpdate(float realDeltaSeconds) override;

private:
    int m_frames = 0;
    float m_seconds = 0;
};

}  // namespace mivo
