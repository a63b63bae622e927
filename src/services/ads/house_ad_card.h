#pragma once
// The screen of our own ads, drawn by the UI toolkit on a layer over everything
// else (popups included): a dark backdrop that takes every pointer, and a card
// with the art, the headline, the line and the card's button.
//
//   Interstitial  the close button appears after kCloseAfterSeconds ("Close in
//                 3" counts down to it); until then the ad cannot be closed
//                 (neither the back key nor Enter).
//   Rewarded      a kRewardSeconds countdown ("Reward in 5", a ring emptying);
//                 when it reaches 0 the reward is earned ("Reward earned!") and
//                 "Continue" closes. "Skip", the back key (Escape, pad B) or
//                 closing in any way before that closes without a reward.
//
// Touch and mouse press the buttons; Enter and the pad's A press the one that
// closes (when it shows); the arrows and the d-pad move the focus between the
// buttons. Timing is real time: the card counts down while the game's time
// scale is 0.
//
// Node ids, for scripts and tests: "house-ad/backdrop", "house-ad/card",
// "house-ad/headline", "house-ad/line", "house-ad/action", "house-ad/close",
// "house-ad/skip", "house-ad/countdown", "house-ad/continue"; the layer is
// "house-ad". Without a UI system it cannot show (CanShow() is false).

#include <functional>
#include <memory>
#include <vector>

#include "core/back_press_handler.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "services/ads/house_ad_creatives.h"

namespace mivo {

class UiButton;
class UiCanvas;
class UiImage;
class UiText;

class HouseAdCard : public Component, public IBackPressListener {
public:
    static constexpr int kSortOrder = 1100;
    static constexpr double kCloseAfterSeconds = 3;
    static constexpr double kRewardSeconds = 5;

    struct Handlers {
        std::function<void()> clicked;
        std::function<void()> rewarded;  // rewarded ads only, once, when the countdown ends
        std::function<void()> closed;    // every way it closes
    };
    enum class Kind { None, Interstitial, Rewarded };

    HouseAdCard();
    ~HouseAdCard() override;

    bool CanShow() const { return m_canvas != nullptr; }
    // False when it cannot show (no UI, or an ad is already open).
    bool ShowInterstitial(const HouseAdCreative& creative, Handlers handlers);
    bool ShowRewarded(const HouseAdCreative& creative, Handlers handlers);

    Kind Showing() const { return m_kind; }
    double SecondsShown() const { return m_seconds; }
    bool RewardEarned() const { return m_earned; }

    bool OnBackPress() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build(UiCanvas& canvas);
    UiButton& AddButton(UiImage& card, const char* id, const char* label, Color color);
    bool Open(Kind kind, const HouseAdCreative& creative, Handlers handlers);
    void Refresh();
    void Earn();
    void Close();
    // The button that closes now, or null while none does.
    UiButton* ClosingButton() const;

    std::unique_ptr<UiCanvas> m_canvas;
    UiImage* m_picture = nullptr;
    UiText* m_headline = nullptr;
    UiText* m_line = nullptr;
    UiText* m_actionLabel = nullptr;
    UiButton* m_action = nullptr;
    UiButton* m_close = nullptr;
    UiButton* m_skip = nullptr;
    UiButton* m_continue = nullptr;
    UiImage* m_ring = nullptr;
    UiText* m_countdown = nullptr;
    std::vector<Subscription> m_clicks;

    Kind m_kind = Kind::None;
    Handlers m_handlers;
    double m_seconds = 0;
    bool m_earned = false;
};

}  // namespace mivo
