/*
 * Shows an ad card on a canvas of its own and reports what the player did through the handlers
 * given at opening. Awake builds the widgets once and hides them; Open fills them from a creative,
 * and Update counts the seconds, pays the reward and has Refresh redraw. m_kind is the state the
 * rest hangs on: None means no ad is open. Buttons, keys and the back press all leave through
 * Close, which reports closed at most once per ad.
 */
#include "services/ads/house_ad_card.h"

#include <cmath>
#include <string>

#include "core/game_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace mivo {
namespace {

constexpr const char* kRounded = "art/ui/rounded_rect";
constexpr const char* kCircle = "art/ui/circle";
constexpr const char* kButtonSound = "audio/sfx/button";
constexpr Color kBackdrop{0.08f, 0.05f, 0.13f, 0.94f};
constexpr Color kCardColor = Color::FromHex(0xFFF4E6);
constexpr Color kInk = Color::FromHex(0x4A3366);
constexpr Color kPink = Color::FromHex(0xFF8FB1);
constexpr Color kLilac = Color::FromHex(0xB79CE0);
constexpr Color kMint = Color::FromHex(0x7ED6B2);
const UiBorder kRoundBorder{40, 40, 40, 40};
const UiBorder kRoundFraction{0.25f, 0.25f, 0.25f, 0.25f};

}  // namespace

HouseAdCard::HouseAdCard() = default;
HouseAdCard::~HouseAdCard() = default;

void HouseAdCard::Awake() {
    // Without a UI system m_canvas stays null; Open then refuses each ad, so m_kind stays None and
    // the null widget pointers are not touched by Update.
    UiSystem* system = UiSystem::Of(GetEngine());
    if (!system) {
        GameSystem::Log("House ads: this engine has no UI system; our ads cannot show", LogLevel::Warning);
        return;
    }
    m_canvas = std::make_unique<UiCanvas>(*system, "house-ad", kSortOrder);
    Build(*m_canvas);
    m_canvas->SetActive(false);
}

void HouseAdCard::OnDestroy() {
    // Needed when the card is destroyed with an ad still open, as the back handler was given this
    // object's address.
    BackPressHandler::RemoveListener(this);
    // The click subscriptions go before the canvas that holds their buttons. The widget pointers
    // point into that canvas and must not be used after the reset.
    m_clicks.clear();
    m_canvas.reset();
}

// Creates the widgets of both ad kinds together; Refresh decides which of them show. The member
// pointers only borrow, since the canvas holds the widgets.
void HouseAdCard::Build(UiCanvas& canvas) {
    canvas.Add<UiImage>("house-ad/backdrop", "", kBackdrop).rect = UiRectTransform::Stretch();
    // The backdrop takes every pointer: nothing under the ad is reached.
    canvas.FindAs<UiImage>("house-ad/backdrop")->raycastTarget = true;

    UiImage& card = canvas.Add<UiImage>("house-ad/card", kRounded, kCardColor);
    card.Sliced(kRoundBorder, kRoundFraction);
    card.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {920, 1400});

    UiText& sponsor = card.Add<UiText>("house-ad/sponsor", "Ad", 40);
    sponsor.color = kInk.WithAlpha(0.6f);
    sponsor.rect = UiRectTransform::At({0, 1}, {40, -30}, {120, 60}, {0, 1});

    m_picture = &card.Add<UiImage>("house-ad/picture", "");
    m_picture->rect = UiRectTransform::At({0.5f, 1}, {0, -130}, {460, 460}, {0.5f, 1});

    m_headline = &card.Add<UiText>("house-ad/headline", "", 84);
    m_headline->font = UiText::kBoldFont;
    m_headline->color = kInk;
    m_headline->shrinkToFit = true;
    m_headline->rect = UiRectTransform::Row(1, -660, 110, 50);

    m_line = &card.Add<UiText>("house-ad/line", "", 56);
    m_line->color = kInk;
    m_line->shrinkToFit = true;
    m_line->rect = UiRectTransform::Row(1, -790, 100, 50);

    m_action = &AddButton(card, "house-ad/action", "", kPink);
    m_action->rect = UiRectTransform::At({0.5f, 0}, {0, 330}, {520, 140}, {0.5f, 0});
    // Found by the id that AddButton puts together, the button's id plus "/label". The two must
    // match, or Open leaves the label's text as it was.
    m_actionLabel = m_action->FindAs<UiText>("house-ad/action/label");
    // The keys reach only the buttons that close: Enter never opens what the card advertises.
    m_action->focusable = false;

    // Close and Continue share one place at the bottom centre. That works because Refresh shows
    // the first for interstitials only and the second for earned rewards only.
    m_close = &AddButton(card, "house-ad/close", "Close", kLilac);
    m_close->rect = UiRectTransform::At({0.5f, 0}, {0, 120}, {360, 130}, {0.5f, 0});
    m_skip = &AddButton(card, "house-ad/skip", "Skip", kLilac);
    m_skip->rect = UiRectTransform::At({0, 0}, {60, 120}, {260, 130}, {0, 0});
    m_continue = &AddButton(card, "house-ad/continue", "Continue", kMint);
    m_continue->rect = UiRectTransform::At({0.5f, 0}, {0, 120}, {420, 130}, {0.5f, 0});

    // The countdown: a ring emptying over the reward's seconds, the seconds inside it.
    const UiRectTransform ringPlace = UiRectTransform::At({1, 0}, {-170, 185}, {170, 170}, {0.5f, 0.5f});
    // Three discs make the ring: the faint track, the pink fill over it, and a hole in the card's
    // colour inset by 22, which leaves a band 22 wide around a middle of 126 (170 - 2 x 22). Fill
    // and hole are children of the track, so they hide with it.
    UiImage& track = card.Add<UiImage>("house-ad/ring-track", kCircle, kInk.WithAlpha(0.15f));
    track.rect = ringPlace;
    m_ring = &track.Add<UiImage>("house-ad/ring", kCircle, kPink);
    m_ring->rect = UiRectTransform::Stretch();
    m_ring->Filled(UiFillMethod::Radial360, UiFillOrigin::Top, 1);
    track.Add<UiImage>("house-ad/ring-hole", kCircle, kCardColor).rect = UiRectTransform::Stretch(22);
    m_countdown = &card.Add<UiText>("house-ad/countdown", "", 48);
    m_countdown->font = UiText::kBoldFont;
    m_countdown->color = kInk;
    m_countdown->rect = UiRectTransform::Row(0, 300, 70, 50);

    // A click on the action is only passed on; the ad stays open and its seconds run on.
    m_clicks.push_back(m_action->OnClick.Subscribe([this] {
        if (m_handlers.clicked) m_handlers.clicked();
    }));
    for (UiButton* closing : {m_close, m_skip, m_continue}) {
        m_clicks.push_back(closing->OnClick.Subscribe([this] { Close(); }));
    }
}

// Builds the art first and the label over it, so the text is drawn on top. Both ids derive from
// the button's own.
UiButton& HouseAdCard::AddButton(UiImage& card, const char* id, const char* label, Color color) {
    UiButton& button = card.Add<UiButton>(id);
    button.clickSound = kButtonSound;
    UiImage& art = button.Add<UiImage>(std::string(id) + "/art", kRounded, color);
    art.Sliced(kRoundBorder, kRoundFraction);
    art.rect = UiRectTransform::Stretch();
    UiText& text = button.Add<UiText>(std::string(id) + "/label", label, 60);
    text.font = UiText::kBoldFont;
    text.shrinkToFit = true;
    text.rect = UiRectTransform::Stretch(16);
    return button;
}

bool HouseAdCard::ShowInterstitial(const HouseAdCreative& creative, Handlers handlers) {
    return Open(Kind::Interstitial, creative, std::move(handlers));
}

bool HouseAdCard::ShowRewarded(const HouseAdCreative& creative, Handlers handlers) {
    return Open(Kind::Rewarded, creative, std::move(handlers));
}

bool HouseAdCard::Open(Kind kind, const HouseAdCreative& creative, Handlers handlers) {
    // On false nothing was shown and none of the handlers will be called, so the caller has to
    // deal with the refusal itself.
    if (!m_canvas || m_kind != Kind::None) return false;
    m_kind = kind;
    m_handlers = std::move(handlers);
    // Seconds left over from the last ad would let this one close, or pay its reward, too early.
    m_seconds = 0;
    m_earned = false;
    m_picture->picture = creative.picture;
    m_picture->color = creative.tint;
    m_headline->text = creative.headline;
    m_line->text = creative.line;
    if (m_actionLabel) m_actionLabel->text = creative.action;
    // Over the ring for a reward; where the close button will appear for an interstitial.
    m_countdown->rect = UiRectTransform::Row(0, kind == Kind::Rewarded ? 300.0f : 185.0f, 70, 50);
    m_canvas->SetActive(true);
    BackPressHandler::AddListener(this);
    // Refreshed at once, so the card does not appear with the buttons and countdown of the ad
    // before it.
    Refresh();
    return true;
}

void HouseAdCard::Update() {
    if (m_kind == Kind::None) return;
    // Real time: the game is frozen while an ad shows.
    m_seconds += GetEngine().GetTime().UnscaledDeltaTime();
    // Tested before the keys: an Enter in the very frame the reward falls due finds Continue
    // ready, and rewarded is reported before closed.
    if (m_kind == Kind::Rewarded && !m_earned && m_seconds >= kRewardSeconds) Earn();
    const Input& input = GetEngine().GetInput();
    // Enter and the pad's A close the ad once it may close, also when the focus
    // is not shown (the UI would only show it on the first press).
    for (Key key : {Key::Enter, Key::PadA}) {
        // A press that is already claimed is left alone, so one press is not used twice.
        if (!input.KeyPressed(key) || input.KeyClaimed(key)) continue;
        // Raised through the button instead of calling Close directly, so a key takes the same
        // path as a click.
        if (UiButton* closing = ClosingButton()) closing->OnClick.Raise();
        break;
    }
    // Asked again because a key may have closed the ad just above.
    if (m_kind != Kind::None) Refresh();
}

// Says which button may close the ad now, for the keys and the back press; null means not yet.
// Skip is not returned, so the Enter handling in Update cannot give up a reward that is still
// counting.
UiButton* HouseAdCard::ClosingButton() const {
    if (m_kind == Kind::Interstitial) return m_seconds >= kCloseAfterSeconds ? m_close : nullptr;
    if (m_kind == Kind::Rewarded) return m_earned ? m_continue : nullptr;
    return nullptr;
}

void HouseAdCard::Refresh() {
    const bool interstitial = m_kind == Kind::Interstitial;
    const bool rewarded = m_kind == Kind::Rewarded;
    // The same limit as in ClosingButton; the two must stay in step, or the keys would close an ad
    // whose button is not visible yet.
    m_close->SetActive(interstitial && m_seconds >= kCloseAfterSeconds);
    m_skip->SetActive(rewarded && !m_earned);
    m_continue->SetActive(rewarded && m_earned);
    m_action->SetActive(interstitial);
    // Hiding the track takes the ring and its hole along. The countdown text belongs to the card
    // instead, so it stays to say that the reward is earned.
    m_ring->Parent()->SetActive(rewarded && !m_earned);
    // Rounds up, so a time still running does not read 0: 2.1 s left shows 3, and 0.4 s shows 1.
    const auto wholeSeconds = [](double left) { return std::to_string(static_cast<int>(std::ceil(left))); };
    if (rewarded) {
        const double left = kRewardSeconds - m_seconds;
        // Full at the start and empty at the end: with a quarter of kRewardSeconds left the fill
        // is 0.25. A frame that overshoots gives 0 rather than a negative fill.
        m_ring->fillAmount = static_cast<float>(left > 0 ? left / kRewardSeconds : 0);
        m_countdown->text = m_earned ? "Reward earned!" : "Reward in " + wholeSeconds(left);
        m_countdown->SetActive(true);
    } else {
        // The player sees when the way out comes.
        m_countdown->text = "Close in " + wholeSeconds(kCloseAfterSeconds - m_seconds);
        m_countdown->SetActive(interstitial && m_seconds < kCloseAfterSeconds);
    }
}

void HouseAdCard::Earn() {
    // Set before the handler runs; Update tests it, so one ad pays once however long it stays open
    // afterwards.
    m_earned = true;
    if (m_handlers.rewarded) m_handlers.rewarded();
}

bool HouseAdCard::OnBackPress() {
    if (m_kind == Kind::None) return true;
    // An interstitial is closed by its button once it shows; before that the
    // back key does nothing (and reaches nothing under the ad).
    if (m_kind == Kind::Interstitial && !ClosingButton()) return false;
    // A rewarded ad can be left this way at any moment; before the reward is earned, the caller
    // hears closed with no rewarded before it.
    Close();
    return true;
}

void HouseAdCard::Close() {
    if (m_kind == Kind::None) return;
    // Set back first, so a second Close returns at once and the closed handler may already open
    // the next ad.
    m_kind = Kind::None;
    m_canvas->SetActive(false);
    BackPressHandler::RemoveListener(this);
    // Moved out and cleared before the call: if closed opens another ad, Open stores new handlers,
    // and clearing afterwards would wipe them.
    Handlers handlers = std::move(m_handlers);
    m_handlers = {};
    if (handlers.closed) handlers.closed();
}

}  // namespace mivo
