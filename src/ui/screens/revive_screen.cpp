/*
 * Runs one timed offer at a time: Show refills and starts the countdown, Update drains it each
 * frame, and the offer ends in Skip or OnRewarded, which both hide the window before they change
 * the game's state. Update counts only while countDownStarted is set, so skipping, asking for the
 * video and disabling the component all clear it. Each Show takes a new number in m_offer, which
 * ties a late ad callback to the offer it was asked for. The managers are looked up at each use,
 * and a step whose manager is absent is left out.
 */
#include "ui/screens/revive_screen.h"

#include <cmath>

#include "cats/gameplay_scene_manager.h"
#include "core/game_system.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "services/ads/ads_manager.h"
#include "services/analytics/analytics_manager.h"
#include "ui/button_id.h"
#include "ui/button_manager.h"
#include "ui/toolkit_button_extended.h"

namespace mivo {
namespace {

const UiBorder kBarBorder{30, 30, 30, 30};
const UiBorder kBarFraction{0.5f, 0.5f, 0.5f, 0.5f};

}  // namespace

ReviveScreen::ReviveScreen() = default;
ReviveScreen::~ReviveScreen() = default;

std::string ReviveScreen::FormatRemaining(float seconds) {
    if (!(seconds > 0)) return "0";
    return std::to_string(static_cast<long>(std::round(seconds)));
}

void ReviveScreen::Awake() {
    if (UiSystem* system = UiSystem::Of(GetEngine())) {
        m_canvas = std::make_unique<UiCanvas>(*system, "revive", kSortOrder);
        Build(*m_canvas);
    } else {
        GameSystem::Log("ReviveScreen: this engine has no UI system; the revive window cannot show", LogLevel::Warning);
    }
    // Without a UI system Build never ran and neither button has its game part, so the list stays
    // empty; the manager is still created for the subscription below.
    std::vector<ButtonBase*> buttons;
    for (canvas_look::Button* button : {&m_revive, &m_skip}) {
        if (button->game) buttons.push_back(button->game.get());
    }
    m_buttonManager = &canvas_look::AddButtonManager(GetGameObject(), buttons);
    ListenWhileEnabled(m_buttonManager->OnButtonClicked, [this](ButtonID id) { OnButtonClicked(id); });
}

void ReviveScreen::Build(UiCanvas& canvas) {
    using namespace canvas_look;
    Engine& engine = GetEngine();
    UiImage& card = m_window.Build(engine, canvas, "revive", UiRectTransform::At({0.5f, 0.5f}, {0, 80}, {820, 980}));
    AddLabel(card, "revive/title", kTitle, 96, UiRectTransform::Row(1, -130, 130, 40), kInk, true);
    AddLabel(card, "revive/message", kMessage, 52, UiRectTransform::Row(1, -240, 80, 50), kInk);

    UiImage& ring = card.Add<UiImage>("revive/ring", "art/ui/circle", Color::FromHex(0xFF8FB1));
    ring.rect = UiRectTransform::At({0.5f, 1}, {0, -310}, {240, 240});
    m_timerText = &AddLabel(ring, "revive/timer", FormatRemaining(countDownDuration), 150, UiRectTransform::Stretch(),
                            Color::White(), true);

    UiImage& track = card.Add<UiImage>("revive/track", "art/ui/progress_bar", Color::FromHex(0xE4D8F2));
    track.Sliced(kBarBorder, kBarFraction);
    track.rect = UiRectTransform::Row(1, -620, 56, 90);
    m_timerBar = &track.Add<UiImage>("revive/bar", "art/ui/progress_bar", Color::FromHex(0xFF8FB1));
    m_timerBar->Sliced(kBarBorder, kBarFraction);
    // Filled from the left, so a falling fillAmount takes the right end of the bar away first;
    // ShowTime sets the amount.
    m_timerBar->type = UiImageType::Filled;
    m_timerBar->fillMethod = UiFillMethod::Horizontal;
    m_timerBar->fillOrigin = UiFillOrigin::Left;
    m_timerBar->rect = UiRectTransform::Stretch();

    m_revive = AddButton(engine, card, "revive/revive", "Revive", ButtonID::Revive, kPinkButton,
                         UiRectTransform::At({0.5f, 0}, {190, 80}, {340, 150}, {0.5f, 0}), 60);
    m_skip = AddButton(engine, card, "revive/skip", "Skip", ButtonID::Skip, kLilacButton,
                       UiRectTransform::At({0.5f, 0}, {-190, 80}, {340, 150}, {0.5f, 0}), 60);

}

// Enabling the component again does not resume the count: only Show starts it.
void ReviveScreen::OnDisable() {
    BackPressHandler::RemoveListener(this);
    countDownStarted = false;
}

void ReviveScreen::OnDestroy() {
    BackPressHandler::RemoveListener(this);
    // The buttons and the window refer to nodes of the canvas, so they are let go before the
    // canvas is destroyed.
    m_revive = {};
    m_skip = {};
    m_window.Reset();
    m_canvas.reset();
}

void ReviveScreen::Show() {
    if (m_buttonManager) m_buttonManager->ResetClicks();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->SetAdLocation(AdsLocation::revive);
        analytics->SongReviveImpression();
    }
    // The new number makes a reward still pending for an earlier offer stale. Time is refilled and
    // drawn before the window opens, so it never appears with the previous offer's number and bar.
    ++m_offer;
    remainingTime = countDownDuration;
    ShowTime();
    SetWindow(true);
    countDownStarted = true;
    BackPressHandler::AddListener(this);
}

void ReviveScreen::Skip() {
    // Cleared before the state changes, so Update cannot run out a second time and fail the song
    // again on the next frame.
    countDownStarted = false;
    Hide();
    if (StatesManager* states = StatesManager::Instance()) states->ChangeToFailed();
}

void ReviveScreen::Hide() {
    SetWindow(false);
    BackPressHandler::RemoveListener(this);
}

void ReviveScreen::SetWindow(bool open) {
    m_shown = open;
    m_window.SetOpen(open, m_revive.node);
}

bool ReviveScreen::OnBackPress() {
    // Turning the offer down, as Skip does: the lives are never given back here.
    if (m_shown) Skip();
    return false;
}

void ReviveScreen::OnButtonClicked(ButtonID id) {
    switch (id) {
        case ButtonID::Revive: ContinuePlaying(); break;
        case ButtonID::Skip: Skip(); break;
        default: break;
    }
}

void ReviveScreen::ContinuePlaying() {
    // Stopped before the ads manager is looked up, so the window stays up and frozen even when
    // there is none.
    countDownStarted = false;
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        GameSystem::Log("ReviveScreen: no ads manager; a revive cannot be watched for", LogLevel::Warning);
        return;
    }
    // Copied now, because m_offer may have moved on by the time the reward arrives.
    const int offer = m_offer;
    // The ads manager outlives no scene; the screen may go first (a scene load
    // under the ad), so the reward finds it again through the object's token.
    std::weak_ptr<const bool> alive = GetGameObject().AliveToken();
    ads->ShowRewardVideo(RewardType::revive, [this, offer, alive] {
        if (!alive.expired()) OnRewarded(offer);
    });
}

void ReviveScreen::OnRewarded(int offer) {
    // The first Show makes m_offer 1 while m_paidOffer is still 0, so the first reward passes; a
    // repeat for offer 1 finds m_paidOffer at 1 and stops here. The offer is marked paid before
    // the game is touched.
    if (offer != m_offer || m_paidOffer == offer) return;
    m_paidOffer = offer;
    PlatformLog::Info("Time = " + std::to_string(GetEngine().GetTime().GameTime()));
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SongRevive();
    if (GameplaySceneManager* scene = GameplaySceneManager::Instance()) scene->ResetGame();
    Hide();
    if (StatesManager* states = StatesManager::Instance()) states->ChangeToRevive();
}

void ReviveScreen::ShowTime() {
    if (m_timerText) m_timerText->text = FormatRemaining(remainingTime);
    // With 2 of 5 seconds left the bar is 0.4 full. A duration of zero gives an empty bar instead
    // of a division by zero.
    if (m_timerBar) m_timerBar->fillAmount = countDownDuration > 0 ? remainingTime / countDownDuration : 0;
}

void ReviveScreen::Update() {
    if (!countDownStarted) return;
    remainingTime -= GetEngine().GetTime().UnscaledDeltaTime();
    if (remainingTime <= 0) {
        // Clamped before the last draw, so an overshooting frame shows an empty bar and not a
        // negative fill.
        remainingTime = 0;
        ShowTime();
        Skip();
        return;
    }
    ShowTime();
}

}  // namespace mivo
