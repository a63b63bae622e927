/*
 * Measures how far the player's taps fall from the clicks of a track, then lets them fine-tune the
 * result by eye. Start requests the clip and its callback begins the tapping; from then on Update
 * hands the music position to the step in m_step, which goes on to lining up, or to a retry when
 * the taps are too uneven. Both steps change the offset through SetOffset, which keeps the member,
 * the audio device and the text in agreement. Leave stores or undoes the offset and sets the time
 * at which Update asks the engine to quit.
 */
#include "ui/screens/calibration_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/audio_offset.h"
#include "core/game_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_renderer.h"
#include "platform/resources/resources.h"
#include "ui/screens/tap_offset_estimate.h"

namespace mivo {
namespace {

// Seconds the "Saved" line stays before the run ends.
constexpr double kLeaveDelaySeconds = 1.0;
// A press that moves less than this is a tap, not a drag (pixels).
constexpr float kTapSlopPixels = 12.0f;
// The "Save" button: the bottom of the screen, as a fraction of its height.
constexpr float kSaveAreaShare = 0.15f;

// The plus flag prints a sign for positive values too, and the value is rounded to whole
// milliseconds: 12.4 gives "+12 ms".
std::string SignedMs(float milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.0f ms", static_cast<double>(milliseconds));
    return text;
}

// The clicks the player taps to, on the song clock.
std::vector<double> TappedClicks() {
    // The count-in is skipped: the list runs from 4 * 0.6 = 2.4 s to 19 * 0.6 = 11.4 s, the same
    // first and last clicks that UpdateTapping works out.
    std::vector<double> clicks;
    for (int k = 0; k < CalibrationScreen::kTappedBeats; ++k)
        clicks.push_back((CalibrationScreen::kCountInBeats + k) * CalibrationScreen::kBeatSeconds);
    return clicks;
}

TextRenderer& AddLine(World& world, const char* name, float y, float size, Color color) {
    GameObject& object = world.CreateObject(name);
    object.GetTransform().SetLocalPosition({0, y});
    auto& text = object.AddComponent<TextRenderer>();
    text.size = size;
    text.color = color;
    text.sortingLayer = "UI";
    return text;
}

}  // namespace

void CalibrationScreen::Start() {
    // Kept apart from m_offsetMs so that leaving without saving can put it back.
    m_startOffsetMs = AudioOffset::Milliseconds();
    m_offsetMs = m_startOffsetMs;
    Engine& engine = GetEngine();
    // Without audio or resources m_clip stays 0 and the step stays Loading, so Update answers to
    // the back key alone.
    if (!engine.HasAudio() || !engine.HasResources()) return;
    engine.Audio().SetLatencyOffset(m_offsetMs / 1000.0);
    const auto path = engine.GetResources().PathOf(kClickTrack);
    if (!path) {
        GameSystem::Log(std::string("Calibration: the click track is missing: ") + kClickTrack, LogLevel::Error);
        if (status) status->text = "No click track: cannot calibrate";
        return;
    }
    if (status) status->text = "Loading the clicks...";
    // The clip can arrive after this component has gone. The token expires with the game object,
    // which lets the callback find out before it touches any member.
    std::weak_ptr<const bool> alive = GetGameObject().AliveToken();
    engine.Audio().RequestClip(*path, [this, alive](bool ok, AudioClipId clip, const std::string& error) {
        if (alive.expired()) {
            // OnDestroy has already run, so nobody else would release this clip.
            if (ok) GetEngine().Audio().ReleaseClip(clip);
            return;
        }
        if (!ok) {
            GameSystem::Log("Calibration: cannot play the click track: " + error, LogLevel::Error);
            if (status) status->text = "No click track: cannot calibrate";
            return;
        }
        // From here on OnDestroy releases the clip and Update gets past its m_clip check.
        m_clip = clip;
        GetEngine().Audio().SetMusic(clip);
        StartTapping();
    });
    ShowOffset();
}

void CalibrationScreen::OnDestroy() {
    if (m_clip && GetEngine().HasAudio()) GetEngine().Audio().ReleaseClip(m_clip);
}

// Gives one answer per frame, so two keys pressed in the same frame count as a single tap.
bool CalibrationScreen::TappedThisFrame() const {
    const Input& input = GetEngine().GetInput();
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        // The back key leaves the screen, so it must not count as a tap as well; F11 is left out
        // too.
        if (key != Key::Back && key != Key::F11 && input.KeyPressed(key)) return true;
    }
    for (const PointerEvent& event : input.PointerEvents()) {
        // Only the press counts; counting the release too would turn one touch into two taps.
        if (event.phase == PointerPhase::Down) return true;
    }
    return false;
}

void CalibrationScreen::Update() {
    Engine& engine = GetEngine();
    // A negative time means nobody is leaving yet. Once it is set, input and steps are ignored
    // until the deadline, so Leave cannot run twice.
    if (m_leaveAt >= 0.0) {
        if (engine.GetTime().RealtimeSinceStartup() >= m_leaveAt) engine.RequestQuit();
        return;
    }
    // Checked before m_clip, so the player can also leave while the clip loads or after it failed
    // to.
    if (engine.GetInput().BackPressed()) {
        Leave(false);
        return;
    }
    if (!m_clip) return;
    const double position = engine.Audio().MusicPosition();
    switch (m_step) {
        case Step::Tapping: UpdateTapping(position); break;
        case Step::Retry:
            // This tap only restarts the track; it is not recorded, because UpdateTapping first
            // runs in the next frame.
            if (TappedThisFrame()) StartTapping();
            break;
        case Step::LiningUp: UpdateLiningUp(position); break;
        case Step::Loading:
        case Step::Done: break;
    }
}

// Reached from the load callback and from a retry. The taps are cleared together with the rewind,
// since old ones would otherwise be matched against the new run. The offset is left as it is.
void CalibrationScreen::StartTapping() {
    m_step = Step::Tapping;
    m_taps.clear();
    AudioDevice& audio = GetEngine().Audio();
    audio.SetMusicPosition(0.0);
    audio.PlayMusic();
    if (instruction) instruction->text = "Tap in time with the clicks";
    if (status) status->text = "Listen...";
    if (saveText) saveText->text = "any key, a click or a touch";
    // Hidden while tapping; UpdateLiningUp is what lights it.
    if (bar) bar->color = bar->color.WithAlpha(0.0f);
}

void CalibrationScreen::UpdateTapping(double position) {
    const double firstTapped = kCountInBeats * kBeatSeconds;
    const double lastTapped = (kCountInBeats + kTappedBeats - 1) * kBeatSeconds;
    if (TappedThisFrame()) {
        // Read now, but it happened during the frame that just passed.
        const double tap = position - 0.5 * GetEngine().GetTime().UnscaledDeltaTimeExact();
        // Taps up to 2.4 - 0.3 = 2.1 s belong to the count-in and are dropped; a slightly early
        // tap on the first counted click still gets in.
        if (tap > firstTapped - 0.5 * kBeatSeconds) m_taps.push_back(tap);
    }
    if (status) {
        // Adding a half before the floor picks the nearest click: at 1.0 s, 1.67 + 0.5 gives beat
        // 2, shown as 3 because the click at 1.2 s is the third one.
        const int beat = static_cast<int>(std::floor(position / kBeatSeconds + 0.5));
        if (position < firstTapped - 0.5 * kBeatSeconds) {
            status->text = "Listen... " + std::to_string(std::min(beat + 1, kCountInBeats));
        } else {
            // The list may grow to 20 taps, so the shown count is held at 16.
            status->text = "Taps: " + std::to_string(std::min<int>(static_cast<int>(m_taps.size()), kTappedBeats)) +
                           " / " + std::to_string(kTappedBeats);
        }
    }
    // Waits until 11.4 + 0.3 = 11.7 s so that a late last tap still counts. Someone who taps too
    // often is stopped earlier, at 20 taps.
    if (position > lastTapped + 0.5 * kBeatSeconds || static_cast<int>(m_taps.size()) >= kTappedBeats + 4) {
        FinishTapping();
    }
}

void CalibrationScreen::FinishTapping() {
    const TapOffsetEstimate estimate = EstimateTapOffset(TappedClicks(), m_taps, kBeatSeconds);
    GameSystem::Log("Calibration: " + std::to_string(estimate.used) + " taps used, " +
                        std::to_string(estimate.discarded) + " dropped, error " +
                        std::to_string(estimate.offsetSeconds * 1000.0) + " ms, spread " +
                        std::to_string(estimate.spreadSeconds * 1000.0) + " ms",
                    LogLevel::Debug);
    // The offset is untouched and the music waits; the next tap starts a whole new run through
    // Update.
    if (!estimate.ok) {
        m_step = Step::Retry;
        GetEngine().Audio().PauseMusic();
        if (instruction) instruction->text = "Those taps were too uneven to tell";
        if (status) status->text = "Tap to try again";
        return;
    }
    // The estimate is a correction to the offset in force during the taps, so it is added, not
    // assigned: 20 ms with an estimate of 0.015 s becomes 35 ms.
    SetOffset(m_offsetMs + static_cast<float>(estimate.offsetSeconds * 1000.0));
    StartLiningUp();
}

// The music is not restarted here: it plays on from the tapping step.
void CalibrationScreen::StartLiningUp() {
    m_step = Step::LiningUp;
    if (instruction) instruction->text = "Line the flashes up with the clicks";
    if (status) status->text = "Left / Right or drag to adjust";
    if (saveText) saveText->text = "Save (Enter)     Leave (Esc)";
}

void CalibrationScreen::UpdateLiningUp(double position) {
    Engine& engine = GetEngine();
    AudioDevice& audio = engine.Audio();
    if (!audio.IsMusicPlaying()) {
        audio.SetMusicPosition(0.0);  // the track is whole beats long: it loops on the beat
        audio.PlayMusic();
    }
    const Input& input = engine.GetInput();
    if (input.KeyPressed(Key::Left)) SetOffset(m_offsetMs - kKeyStepMs);
    if (input.KeyPressed(Key::Right)) SetOffset(m_offsetMs + kKeyStepMs);
    // Returning at once keeps a drag in the same frame from moving the offset after it was stored.
    if (input.KeyPressed(Key::Enter)) {
        Leave(true);
        return;
    }
    // Screen y grows upwards here: on a screen 1000 pixels high, the save strip is y from 0 to
    // 150.
    const float saveTop = kSaveAreaShare * static_cast<float>(input.Screen().height);
    for (const Pointer& pointer : input.Pointers()) {
        // The place of the press decides, so a drag that began in the save strip never adjusts.
        // Moving 8 pixels to the right adds 2 ms.
        if (pointer.deltaThisFrame.x != 0.0f && pointer.pressPosition.y > saveTop)
            SetOffset(m_offsetMs + pointer.deltaThisFrame.x * kDragMsPerPixel);
    }
    for (const PointerEvent& event : input.PointerEvents()) {
        if (event.phase != PointerPhase::Up || event.position.y > saveTop) continue;
        const Pointer* pointer = input.FindPointer(event.id);
        // The pointer may be gone by the time its release is read. The release position then
        // stands in for the press, which makes the distance 0 and the release a tap.
        const Vec2 from = pointer ? pointer->pressPosition : event.position;
        // Only sideways movement is measured, but press and release must both lie in the save
        // strip.
        if (std::abs(event.position.x - from.x) < kTapSlopPixels && from.y <= saveTop) {
            Leave(true);
            return;
        }
    }
    // The flash follows the clock the notes are placed with: as the frame is shown.
    const double shown = position + (audio.IsMusicPlaying() ? engine.GetTime().PresentLead() : 0.0);
    // Time since the last click: at 1.25 s it is 1.25 - 1.2 = 0.05, under the 0.1 s flash, so the
    // bar is lit; at 1.5 s it is 0.3 and the bar is dim.
    const double sinceClick = shown - std::floor(shown / kBeatSeconds) * kBeatSeconds;
    if (bar) bar->color = bar->color.WithAlpha(sinceClick < kFlashSeconds ? 1.0f : 0.15f);
}

// Keys, drags and the tap estimate all come through here, so none of them can push the offset past
// its limits. The device takes seconds, the member holds milliseconds.
void CalibrationScreen::SetOffset(float milliseconds) {
    m_offsetMs = std::clamp(milliseconds, AudioOffset::kMinMilliseconds, AudioOffset::kMaxMilliseconds);
    if (GetEngine().HasAudio()) GetEngine().Audio().SetLatencyOffset(m_offsetMs / 1000.0);
    ShowOffset();
}

void CalibrationScreen::ShowOffset() {
    if (offsetText) offsetText->text = "Offset " + SignedMs(m_offsetMs);
}

void CalibrationScreen::Leave(bool save) {
    m_step = Step::Done;
    if (save) {
        AudioOffset::Store(m_offsetMs);
        GameSystem::Log("Calibration: audio offset saved as " + SignedMs(m_offsetMs), LogLevel::Debug);
        if (status) status->text = "Saved: " + SignedMs(m_offsetMs);
    } else if (GetEngine().HasAudio()) {
        // Live adjusting has already changed the device, so the offset from Start is put back.
        // Saving needs no such step, as the device already has the value.
        GetEngine().Audio().SetLatencyOffset(m_startOffsetMs / 1000.0);
        if (status) status->text = "Left without saving";
    }
    if (GetEngine().HasAudio() && m_clip) GetEngine().Audio().PauseMusic();
    // Measured in real time; Update quits once this moment has passed.
    m_leaveAt = GetEngine().GetTime().RealtimeSinceStartup() + kLeaveDelaySeconds;
}

namespace {

// The screen holds plain pointers to the texts and the bar, so those are made first and linked at
// the end.
void BuildCalibrationScene(World& world) {
    GameObject& cameraObject = world.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.isMain = true;
    camera.backgroundColor = Color::FromHex(0x2b1f3a);

    const Color soft = Color::FromHex(0xc9b6e4);
    auto& title = AddLine(world, "title", 3.6f, 0.55f, Color::FromHex(0xffe6f2));
    title.font = TextRenderer::kBoldFont;
    title.text = "Audio offset";
    auto& instruction = AddLine(world, "instruction", 2.5f, 0.28f, Color::White());
    auto& status = AddLine(world, "status", 1.6f, 0.34f, soft);
    auto& offset = AddLine(world, "offset", -2.4f, 0.42f, Color::White());
    offset.font = TextRenderer::kBoldFont;
    auto& save = AddLine(world, "save", -4.1f, 0.28f, soft);

    GameObject& barObject = world.CreateObject("flash bar");
    barObject.GetTransform().SetLocalPosition({0, -0.4f});
    auto& bar = barObject.AddComponent<SpriteRenderer>();
    bar.sprite.picture = "art/field/sync_bar";
    bar.sprite.size = {5.2f, 0.5f};
    bar.sortingLayer = "Default";
    // Starts invisible, the same state StartTapping sets.
    bar.color = Color::FromHex(0xfff3a0).WithAlpha(0.0f);

    GameObject& screenObject = world.CreateObject("calibration");
    auto& screen = screenObject.AddComponent<CalibrationScreen>();
    screen.title = &title;
    screen.instruction = &instruction;
    screen.status = &status;
    screen.offsetText = &offset;
    screen.saveText = &save;
    screen.bar = &bar;
}

}  // namespace

void RegisterCalibrationScene(Engine& engine) { engine.Scenes().Register(kCalibrationSceneName, BuildCalibrationScene); }

}  // namespace mivo
