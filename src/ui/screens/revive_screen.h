#pragma once
// The revive offer after the last life: a window with a countdown of
// countDownDuration seconds of real time (it runs while the game's time is
// stopped), its number ("5", "4", ... rounded to whole seconds) and a bar that
// drains with it, and two buttons:
//   Revive  the countdown freezes and a rewarded video is asked for. Once its
//           reward is granted (at most once per offer): the lives come back, the
//           window goes and the game revives (the song rewinds and goes on when
//           both sides are held). With no reward the window stays, frozen;
//           Revive may be pressed again and Skip still fails the song.
//   Skip    (also the end of the countdown, and the back key): the window goes
//           and the song fails.
// Show() starts the countdown from the full duration; a rewind that ends while
// the offer is still on calls it again.
//
// Node ids for scripts and tests: "revive/window", "revive/timer", "revive/bar",
// "revive/revive", "revive/skip".

#include <memory>
#include <string>

#include "core/back_press_handler.h"
#include "platform/engine/component.h"
#include "ui/screens/canvas_look.h"

namespace mivo {

class ButtonManager;
class UiCanvas;
class UiImage;
class UiNode;
class UiText;

class ReviveScreen : public Component, public IBackPressListener {
public:
    static constexpr int kSortOrder = 13;
    static constexpr const char* kTitle = "Out of lives!";
    static constexpr const char* kMessage = "Watch a video to keep playing";

    ReviveScreen();
    ~ReviveScreen() override;

    static constexpr float kCountDownSeconds = 5;

    // Scene value, seconds of real time.
    float countDownDuration = kCountDownSeconds;

    void Show();
    void Skip();
    void Hide();

    bool IsShown() const { return m_shown; }
    float RemainingTime() const { return remainingTime; }
    // What the timer shows for `seconds` left: whole seconds, halves rounded up.
    static std::string FormatRemaining(float seconds);

    bool OnBackPress() override;


protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Build(UiCanvas& canvas);
    void OnButtonClicked(ButtonID id);
    void ContinuePlaying();
    void OnRewarded(int offer);
    void SetWindow(bool open);
    void ShowTime();

    bool countDownStarted = false;
    float remainingTime = 0;
    // Counts the offers shown: a reward that arrives for an earlier offer, or a
    // second one for the same offer, is not paid again.
    int m_offer = 0;
    int m_paidOffer = 0;
    bool m_shown = false;

    std::unique_ptr<UiCanvas> m_canvas;
    UiText* m_timerText = nullptr;
    UiImage* m_timerBar = nullptr;
    canvas_look::ModalWindow m_window;
    canvas_look::Button m_revive;
    canvas_look::Button m_skip;
    ButtonManager* m_buttonManager = nullptr;
};

}  // namespace mivo
