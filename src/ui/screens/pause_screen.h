#pragma once
// The pause window: Resume and Home over the stopped field.
//
//   Show()   clicks reset, the window appears, the back key is the window's.
//   Hide()   the window goes, the back key is let go.
//   Resume (button, Enter on it, or the back key): the window goes and the game
//            is asked to resume. When the song's rewind is over the canvas calls
//            StartCount(): 3, 2, 1 (one second of real time each) count down in
//            the middle of the screen, and play goes on only after the count,
//            when both sides are held (as after any rewind). Until the count is
//            over the gameplay scene does not start play, however the sides are
//            held: the player gets the count to put the thumbs back in place.
//   Home:    the window goes, a running tutorial ends, the game goes Home with
//            a reset.
// A state other than Paused or Resume ends a count that is waiting or running.
//
// Node ids for scripts and tests: "pause/window", "pause/resume", "pause/home",
// "pause/count". Without a UI system nothing shows (one Warning) and the
// operations only change the game's state.

#include <memory>

#include "core/back_press_handler.h"
#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "ui/screens/canvas_look.h"

namespace mivo {

class ButtonManager;
class UiCanvas;
class UiNode;
class UiText;

class PauseScreen : public Component, public IBackPressListener {
public:
    static constexpr int kSortOrder = 12;
    static constexpr int kCountFrom = 3;
    static constexpr double kCountStepSeconds = 1.0;  // real time
    static constexpr const char* kTitle = "Paused";

    PauseScreen();
    ~PauseScreen() override;

    void Show();
    void Hide();
    // The rewind of a resume asked for here is over: the count begins.
    void StartCount();

    bool IsShown() const { return m_shown; }
    // A resume asked for here whose count has not ended: play may not start yet.
    bool HoldsPlayBack() const { return m_countPending || m_counting; }
    // The number on screen now; 0 when no count shows.
    int CountShown() const { return m_counting ? m_countNumber : 0; }

    bool OnBackPress() override;


protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Build(UiCanvas& canvas);
    void OnButtonClicked(ButtonID id);
    void Resume();
    void GoHome();
    void SetWindow(bool open);
    void StopCount();
    void OnGameStateChanged(GameState state);

    std::unique_ptr<UiCanvas> m_canvas;
    canvas_look::ModalWindow m_window;
    UiText* m_count = nullptr;
    canvas_look::Button m_resume;
    canvas_look::Button m_home;
    ButtonManager* m_buttonManager = nullptr;
    Subscription m_holdGate;
    bool m_shown = false;
    bool m_countPending = false;
    bool m_counting = false;
    double m_countLeft = 0;
    int m_countNumber = 0;
};

}  // namespace mivo
