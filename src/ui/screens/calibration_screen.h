#pragma once
// The audio offset calibration: what the player meets with `mivocats --calibrate`
// (and, once the settings screen exists, from its latency row).
//
// Two steps, over a steady click track (100 beats per minute, an accent every 4):
//   1. Tapping: four clicks to listen to, then the player taps in time (any game
//      key, a click or a touch) for 16 clicks. The taps go to EstimateTapOffset;
//      a proposal is applied at once, an uneven run asks for another try.
//   2. Lining up: a bar flashes on every click, on the clock the notes use, with
//      the offset applied live. Left / Right (or a drag across the screen) move
//      the offset by 5 ms (a drag by 1 ms per 4 pixels) until flash and click
//      meet. Enter (or a tap on "Save") stores it in `Latency` and saves the
//      store; Escape (the back key) leaves without storing.
// Leaving either way ends the run (the engine's quit request): the mode is a
// tool of its own until the settings screen calls it.
//
// A tap is read in the first frame after it happened, so it is counted half a
// frame earlier than that frame's clock: on average that is when it happened.

#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/engine/component.h"

namespace mivo {

class Engine;
class SpriteRenderer;
class TextRenderer;

inline constexpr const char* kCalibrationSceneName = "Calibration";

class CalibrationScreen : public Component {
public:
    static constexpr const char* kClickTrack = "audio/sfx/click_track.wav";
    static constexpr double kBeatSeconds = 0.6;   // the click track's beat
    static constexpr int kCountInBeats = 4;       // heard, not tapped
    static constexpr int kTappedBeats = 16;
    static constexpr double kFlashSeconds = 0.1;  // how long the bar lights per click
    static constexpr float kKeyStepMs = 5.0f;
    static constexpr float kDragMsPerPixel = 0.25f;

    enum class Step { Loading, Tapping, Retry, LiningUp, Done };

    TextRenderer* title = nullptr;
    TextRenderer* instruction = nullptr;
    TextRenderer* status = nullptr;
    TextRenderer* offsetText = nullptr;
    TextRenderer* saveText = nullptr;
    SpriteRenderer* bar = nullptr;

    Step CurrentStep() const { return m_step; }
    float OffsetMs() const { return m_offsetMs; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool TappedThisFrame() const;
    void StartTapping();
    void UpdateTapping(double position);
    void FinishTapping();
    void StartLiningUp();
    void UpdateLiningUp(double position);
    void SetOffset(float milliseconds);
    void Leave(bool save);
    void ShowOffset();

    AudioClipId m_clip = 0;
    Step m_step = Step::Loading;
    float m_startOffsetMs = 0.0f;
    float m_offsetMs = 0.0f;
    std::vector<double> m_taps;
    double m_leaveAt = -1.0;
};

// Registers the scene kCalibrationSceneName (camera, texts, the bar, the screen).
void RegisterCalibrationScene(Engine& engine);

}  // namespace mivo
