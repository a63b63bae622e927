/*
 * Carries a finished round from its score to the player's next choice. ShowCompleted and
 * ShowFailed set the headline, ShowResult opens the window, and ProcessResult pays the coins and
 * runs the count. A win then goes through AfterCount to the skin step or the next song, while a
 * loss goes straight to the replay offer. m_step records the stage, and a late reward is checked
 * against it. The count and the progress bar share tweenId, so one Kill stops either. Each way out
 * hides the window first, and Reopen brings it back if the state change is refused.
 */
#include "ui/screens/result_screen.h"

#include <string>

#include "catalogue/song_manager.h"
#include "cats/anim/cat_skin_data.h"
#include "cats/gameplay_scene_manager.h"
#include "cats/scores_manager.h"
#include "core/game_system.h"
#include "core/sound_manager.h"
#include "core/states_manager.h"
#include "economy/currency_display.h"
#include "economy/currency_manager.h"
#include "economy/progression_item.h"
#include "economy/shop_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/routines/routine_runner.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "services/ads/ads_manager.h"
#include "services/analytics/analytics_manager.h"
#include "ui/animated_ui_fade.h"
#include "ui/animated_ui_zoom.h"
#include "ui/button_manager.h"
#include "ui/screens/result_count.h"
#include "ui/screens/round_window_look.h"
#include "ui/toolkit_button_extended.h"

namespace mivo {

using namespace round_window;

namespace {

constexpr Vec2 kCardSize{940, 1540};
constexpr Color kBubbleCompleted = Color::FromHex(0xFFD6E4);
constexpr Color kBubbleFailed = Color::FromHex(0xE4DAF5);
// The skin dialog before the character is reached, and once it is.
constexpr Color kNewSkinNormal = Color::FromHex(0xEDE4F8);
constexpr Color kNewSkinActive = Color::FromHex(0xFFE9A8);

constexpr float kBestBesideBadge = -150;

std::string BestLine(int best) { return "Best " + std::to_string(best); }

}  // namespace

ResultScreen::ResultScreen() = default;
ResultScreen::~ResultScreen() = default;

void ResultScreen::Awake() {
    // Made before the UI system check because AddButton, called from Build, registers every button
    // with it.
    m_buttonManager = &GetGameObject().AddComponent<ButtonManager>();
    ListenWhileEnabled(m_buttonManager->OnButtonClicked, [this](ButtonID id) { OnButtonClicked(id); });
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    UiSystem* system = UiSystem::Of(GetEngine());
    if (!system) {
        GameSystem::Log("ResultScreen: this engine has no UI system; the result window cannot show",
                        LogLevel::Warning);
        return;
    }
    m_canvas = std::make_unique<UiCanvas>(*system, "result", kSortOrder);
    Build(*m_canvas);
    DisappearAll(m_resultUI);
    DisappearAll(m_failedUI);
    DisappearAll(m_unlockUI);
    m_canvas->SetActive(false);
}

void ResultScreen::OnDestroy() {
    BackPressHandler::RemoveListener(this);
    // The delayed call is stopped first, since its callback would otherwise reach for the nodes
    // and animations released below.
    m_afterCount.Stop();
    // Killed without completing: the count's completion handler writes to nodes and starts the
    // next step, neither of which may happen during teardown.
    GetEngine().Tweens().Kill(std::string(tweenId));
    // The animations hold the nodes' tweens, the buttons their clicks: both go before the nodes.
    m_resultUI.clear();
    m_failedUI.clear();
    m_unlockUI.clear();
    m_songTitle.reset();
    m_subDialog.reset();
    m_buttons.clear();
    m_coverClick.Reset();
    m_canvas.reset();
}

// --- Building ------------------------------------------------------------------------

void ResultScreen::Build(UiCanvas& canvas) {
    // The backdrop takes every pointer the card leaves: nothing reaches the cats.
    canvas.Add<UiImage>("result/backdrop", "", kBackdrop).rect = UiRectTransform::Stretch();

    UiImage& card = AddPanel(canvas, "result/card", kCard);
    card.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 20}, kCardSize);

    m_title = &AddLabel(card, "result/title", "", 64, true);
    m_title->rect = UiRectTransform::Row(1, -70, 90, 60);
    // Kept apart from the three button lists, because the title fades in when the window opens and
    // leaves when the skin dialog takes its place.
    m_songTitle = std::make_unique<AnimatedUIFade>(GetEngine().Tweens(), *m_title);

    // The headline's bubble, one for each outcome; the message sits over both.
    for (auto [bubble, id, color] : {std::tuple{&m_bubbleCompleted, "result/bubble-completed", kBubbleCompleted},
                                     std::tuple{&m_bubbleFailed, "result/bubble-failed", kBubbleFailed}}) {
        *bubble = &AddPanel(card, id, color);
        (*bubble)->rect = UiRectTransform::At({0.5f, 1}, {0, -210}, {820, 300}, {0.5f, 1});
        (*bubble)->raycastTarget = false;
    }
    m_message = &AddLabel(card, "result/message", "", 76, true);
    m_message->rect = UiRectTransform::At({0.5f, 1}, {0, -230}, {760, 260}, {0.5f, 1});

    // The skin dialog takes the place of the title and the bubble.
    m_dialogNewSkin = &AddPanel(card, "result/skin", kNewSkinNormal);
    m_dialogNewSkin->rect = UiRectTransform::At({0.5f, 1}, {0, -50}, {860, 600}, {0.5f, 1});
    m_dialogNewSkin->raycastTarget = false;
    m_progressionItem = &m_dialogNewSkin->Add<ProgressionItem>("result/skin/progression");
    m_progressionItem->rect = UiRectTransform::At({0.5f, 1}, {0, -30}, {330, 390}, {0.5f, 1});
    UiImage& subDialog = AddPanel(*m_dialogNewSkin, "result/skin/sub", Color::White());
    subDialog.rect = UiRectTransform::At({0.5f, 0}, {0, 30}, {780, 140}, {0.5f, 0});
    subDialog.raycastTarget = false;
    m_subMessage = &AddLabel(subDialog, "result/skin/message", "", 58, true);
    m_subMessage->rect = UiRectTransform::Stretch(20);
    // Not part of a button list either: it pops in from OnProgressed, once the progress bar has
    // finished moving.
    m_subDialog = std::make_unique<AnimatedUIZoom>(GetEngine().Tweens(), subDialog);
    m_subDialog->appearDelay = 0;
    m_dialogNewSkin->SetActive(false);

    UiText& caption = AddLabel(card, "result/score-caption", "Score", 56, false);
    caption.rect = UiRectTransform::Row(1, -700, 70, 60);
    m_scoreText = &AddLabel(card, "result/score", "0", 160, true);
    m_scoreText->color = Color::FromHex(0xE8336F);
    m_scoreText->rect = UiRectTransform::Row(1, -840, 180, 60);

    m_best = &AddLabel(card, "result/best", "", 58, false);
    m_best->rect = UiRectTransform::At({0.5f, 1}, {kBestBesideBadge, -1040}, {420, 80}, {0.5f, 0.5f});
    UiImage& newBest = AddPanel(card, "result/new-best-badge", kGold);
    newBest.rect = UiRectTransform::At({0.5f, 1}, {190, -1040}, {300, 90}, {0.5f, 0.5f});
    newBest.raycastTarget = false;
    AddLabel(newBest, "result/new-best", kNewBest, 52, true).rect = UiRectTransform::Stretch(10);
    m_newBest = &newBest;

    m_coinDisplay = &card.Add<CurrencyDisplay>("result/coins");
    m_coinDisplay->rect = UiRectTransform::At({0.5f, 1}, {0, -1170}, {300, 110}, {0.5f, 0.5f});

    // Each row holds the two buttons of one offer and is animated as a whole, so an offer is
    // switched through its list and not button by button. The three rows lie on the same spot at
    // the foot of the card.
    UiNode& resultRow = AddRow(card, "result/result-row");
    AddButton(resultRow, "result/home", "Home", kLilacPill, -215, ButtonID::Home);
    m_nextButton = &AddButton(resultRow, "result/next", "Next", kPinkPill, 215, ButtonID::Next);
    UiNode& failedRow = AddRow(card, "result/failed-row");
    AddButton(failedRow, "result/failed-home", "Home", kLilacPill, -215, ButtonID::Home);
    m_replayButton = &AddButton(failedRow, "result/replay", "Replay", kPinkPill, 215, ButtonID::Replay);
    UiNode& unlockRow = AddRow(card, "result/unlock-row");
    AddButton(unlockRow, "result/skip", "Later", kLilacPill, -215, ButtonID::Skip);
    m_unlockButton = &AddButton(unlockRow, "result/unlock", "Unlock", kPinkPill, 215, ButtonID::Unlock);
    for (auto [row, list] : {std::pair{&resultRow, &m_resultUI}, std::pair{&failedRow, &m_failedUI},
                             std::pair{&unlockRow, &m_unlockUI}}) {
        auto zoom = std::make_unique<AnimatedUIZoom>(GetEngine().Tweens(), *row);
        zoom->startScale = {0.7f, 0.7f};
        zoom->appearDelay = 0.1f;
        list->push_back(std::move(zoom));
    }

    // Over everything while the score counts: a tap anywhere skips the count.
    // No button shows meanwhile, so the cover hides nothing that could be pressed.
    m_cover = &canvas.Add<UiButton>("result/cover");
    m_cover->rect = UiRectTransform::Stretch();
    m_cover->focusable = false;
    m_cover->pressEffect = false;
    m_cover->SetActive(false);
    // The subscription is held in a member so that OnDestroy can drop it before the canvas
    // destroys the button.
    m_coverClick = m_cover->OnClick.Subscribe([this] { OnCoverClick(); });
}

UiNode& ResultScreen::AddRow(UiNode& card, const char* id) {
    UiNode& row = card.Add<UiNode>(id);
    row.rect = UiRectTransform::Row(0, 70, kButtonSize.y, 40);
    // With the pivot on the bottom edge, the 70 units are measured from the card's foot to the
    // row's foot, and the zoom grows the row upwards from there.
    row.rect.pivot = {0.5f, 0};
    return row;
}

UiButton& ResultScreen::AddButton(UiNode& row, const char* id, const char* label, const char* pill, float x,
                                  ButtonID buttonId) {
    UiButton& button = AddPillButton(row, id, label, pill);
    button.rect = UiRectTransform::At({0.5f, 0}, {x, 0}, kButtonSize, {0.5f, 0});
    auto game = std::make_unique<ToolkitButtonExtended>(GetEngine(), button);
    game->id = buttonId;
    game->SetSfx(kButtonSound);
    // The manager gets a reference and m_buttons the ownership. Moving the unique_ptr leaves the
    // object where it is, so the reference holds until OnDestroy clears the list.
    m_buttonManager->AddButton(*game);
    m_buttons.push_back(std::move(game));
    return button;
}

// --- Showing ---------------------------------------------------------------------------

void ResultScreen::OnGameStateChanged(GameState state) {
    // The score keeper writes the new best as the round ends: what stood before is
    // read while the round is still being played.
    if (state == GameState::Complete || state == GameState::Failed) return;
    const SongManager* songs = SongManager::Instance();
    const SongInfo* song = songs ? songs->GetCurrentSong() : nullptr;
    // The id is kept with the score so that ShowResult can tell whether the remembered best
    // belongs to the song it is showing.
    m_bestSongId = song ? song->id : "";
    m_bestBefore = song ? ScoresManager::GetHighScore(song->id) : ScoresManager::DEF_HIGHSCORE;
}

void ResultScreen::ShowCompleted() {
    if (AlreadyShown("ShowCompleted")) return;
    ShowHeadline(true);
    // Two continuations are nested: ShowResult runs the outer one once the window is open and the
    // ad step is done, and ProcessResult runs the inner one when the count ends.
    ShowResult([this] { ProcessResult([this] { AfterCount(); }); });
}

void ResultScreen::ShowFailed() {
    if (AlreadyShown("ShowFailed")) return;
    ShowHeadline(false);
    // A lost round skips AfterCount, so it neither moves the skin progress nor leads on to the
    // next song.
    ShowResult([this] { ProcessResult([this] { ShowReplayOffer(); }); });
}

bool ResultScreen::AlreadyShown(const char* call) const {
    if (!IsShown()) return false;
    // A second count would pay the song's coins twice.
    GameSystem::Log(std::string("ResultScreen::") + call + ": the window already shows this round's result",
                    LogLevel::Warning);
    return true;
}

void ResultScreen::ShowHeadline(bool completed) {
    if (!m_canvas) return;
    // The previous round may have ended on the skin dialog, which hid the bubble and message; this
    // puts the headline back in its place.
    m_dialogNewSkin->SetActive(false);
    m_subDialog->SetDisappear();
    m_bubbleCompleted->SetActive(completed);
    m_bubbleFailed->SetActive(!completed);
    m_message->SetActive(true);
    m_message->text = completed ? messageWin : messageLose;
}

void ResultScreen::ShowResult(Continuation continuation) {
    // Without a canvas the continuation is dropped, so none of the later steps run.
    if (!m_canvas) return;
    m_buttonManager->ResetClicks();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->SetAdLocation(AdsLocation::result);
        analytics->SongResult();
    }
    const SongManager* songs = SongManager::Instance();
    const SongInfo* song = songs ? songs->GetCurrentSong() : nullptr;
    m_title->text = song ? song->name : "";
    // Set to vanished first, so that the fade plays again each time the window opens.
    m_songTitle->SetDisappear();
    m_songTitle->Appear({});
    const int score = ScoresManager::Instance() ? ScoresManager::Instance()->Score() : 0;
    // The best as it stood before this round (read while it was played), unless
    // that was another song's.
    const int before = song && song->id == m_bestSongId ? m_bestBefore : ScoresManager::DEF_HIGHSCORE;
    // With 120 as the best before, a score of 150 shows the badge and "Best 150", while 90 shows
    // "Best 120" and no badge. Equalling the best is not beating it, and a score of 0 never earns
    // the badge.
    const bool beaten = score > 0 && score > before;
    m_best->text = BestLine(beaten ? score : std::max(before, score));
    // Beside the badge when it shows, in the middle without it.
    m_best->rect.anchoredPosition.x = beaten ? kBestBesideBadge : 0;
    m_newBest->SetActive(beaten);
    // All three offers start hidden; the step that follows the count brings in the one that
    // applies.
    DisappearAll(m_resultUI);
    DisappearAll(m_failedUI);
    DisappearAll(m_unlockUI);
    m_canvas->SetActive(true);
    BackPressHandler::AddListener(this);
    // No button holds the focus during the count. AppearAll hands it over when an offer has come
    // in.
    if (UiSystem* system = m_canvas->System()) system->SetFocus(nullptr);

    // The tutorial song is the player's first minute: no ad in it.
    if (songs && songs->IsTutorialSong()) {
        continuation();
        return;
    }
    // A desktop shows its interstitial over the window and the window goes on under
    // it; only a phone whose ad may fail to start waits for it (with a time-out).
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
    // Called right after the ad is asked for, without waiting for it to close.
    continuation();
}

void ResultScreen::ProcessResult(Continuation continuation) {
    m_step = Step::Counting;
    m_coverClicked = false;
    const int score = ScoresManager::Instance() ? ScoresManager::Instance()->Score() : 0;
    CurrencyManager* coins = CurrencyManager::Instance();
    // Read before the payment, because the coin display counts up from the old balance: with 200
    // coins and a score of 35 it runs from 200 to 235 alongside the score.
    const int balanceBefore = coins ? coins->GetCurrencyValue(CurrencyType::Coin) : 0;
    // Paid before the count: leaving the window at any moment keeps the coins.
    if (coins) coins->AddCurrency(CurrencyType::Coin, score, false);
    m_scoreText->text = "0";
    m_coinDisplay->SetValue(balanceBefore);
    m_counting = true;
    m_cover->SetActive(true);

    // The tween's functions run long after this call has returned, so the running value and the
    // last number shown live in shared storage that the lambdas keep alive.
    auto shown = std::make_shared<int>(0);
    auto value = std::make_shared<float>(0.0f);
    GetEngine()
        .Tweens()
        .FloatTo([value] { return *value; },
                 [this, value, shown, balanceBefore](float v) {
                     *value = v;
                     // Most frames do not reach a new whole number: at 12.7 with 12 already shown
                     // nothing is written, at 13.1 both texts move on by one.
                     const int counted = ResultCountShown(v, *shown);
                     if (counted == *shown) return;
                     *shown = counted;
                     m_scoreText->text = std::to_string(counted);
                     m_coinDisplay->SetValue(balanceBefore + counted);
                 },
                 static_cast<float>(score), static_cast<float>(ResultCountSeconds(score)), &GetGameObject())
        .SetId(std::string(tweenId))
        .SetEase(Ease::Linear)
        .SetRealTime()
        .OnComplete([this, score, continuation = std::move(continuation)] {
            // Cleared before the continuation, so a later Hide does not take the count as still
            // running and repeat the currency update and the sound stop.
            m_counting = false;
            m_cover->SetActive(false);
            continuation();
            // The last text comes from the whole-number score and not from the float the tween ran
            // on, which cannot hold every large integer exactly.
            m_scoreText->text = std::to_string(score);
            if (CurrencyManager* live = CurrencyManager::Instance()) live->UpdateCurrency(CurrencyType::Coin);
            SoundManager::StopAllSounds();
        });
    SoundManager::PlaySound(scoreCountingSfx);
}

void ResultScreen::OnCoverClick() {
    if (!m_counting || m_coverClicked) return;
    GameSystem::Log("ResultScreen: the count was skipped", LogLevel::Debug);
    // Must be set before the Kill: completing the tween runs its completion handler, and
    // AfterCount picks its wait from this flag. It also makes further taps on the cover do
    // nothing.
    m_coverClicked = true;
    GetEngine().Tweens().Kill(std::string(tweenId), /*complete=*/true);
}

void ResultScreen::AfterCount() {
    m_step = Step::AfterCount;
    const double wait = m_coverClicked ? kAfterSkippedCountSeconds : kAfterCountSeconds;
    // The handle is kept so that Hide and OnDestroy can cancel the step while it waits. It runs in
    // real time, as the count does.
    m_afterCount = GetEngine().Routines().DelayCall(
        wait,
        [this] {
            const ShopManager* shop = ShopManager::Instance();
            const ShopItemData* item = shop ? shop->GetProgressionItem() : nullptr;
            // Kept as a copy, because the reward for it may arrive much later than this look at
            // the shop. With no item the old copy is emptied, and Unlock then refuses.
            m_nextItem = item ? std::optional<ShopItemData>(*item) : std::nullopt;
            if (m_nextItem) {
                ShowNewItem();
                return;
            }
            // With no skin to work towards, the window moves on by itself, without showing the
            // Home and Next buttons unless the state change is refused or there is no next song.
            ShowNextSong();
        },
        TimeKind::Real, &GetGameObject());
}

void ResultScreen::ShowNewItem() {
    m_step = Step::Progressing;
    m_dialogNewSkin->color = kNewSkinNormal;
    // The title, bubbles and message make room for the skin dialog; ShowHeadline and ShowResult
    // set them up again for the next round.
    m_songTitle->SetDisappear();
    m_bubbleCompleted->SetActive(false);
    m_bubbleFailed->SetActive(false);
    m_message->SetActive(false);
    m_dialogNewSkin->SetActive(true);
    m_progressionItem->SetData(*m_nextItem);
    // One finished song adds one step. The bar's tween gets the same id as the count, so hiding
    // the window stops it as well, and OnProgressed decides the offer once the bar is done.
    m_progressionItem->IncreaseProgression(1, [this](bool available) { OnProgressed(available); },
                                           std::string(tweenId));
}

void ResultScreen::OnProgressed(bool available) {
    m_subDialog->Appear({});
    // When the character is reached, the player chooses between Later and Unlock; otherwise the
    // choice is Home or Next and the message tells of the progress.
    if (available) {
        m_step = Step::UnlockOffer;
        SoundManager::PlayNewItemSfx();
        DisappearAll(m_resultUI);
        AppearAll(m_unlockUI, m_unlockButton);
        m_progressionItem->Activate();
        m_dialogNewSkin->color = kNewSkinActive;
        m_subMessage->text = messageNewSkin;
        return;
    }
    m_step = Step::ResultOffer;
    m_subMessage->text = messageProgression;
    AppearAll(m_resultUI, m_nextButton);
}

// --- The ways on ---------------------------------------------------------------------------

void ResultScreen::OnButtonClicked(ButtonID id) {
    if (!IsShown()) return;
    switch (id) {
        case ButtonID::Home: GoHome(); break;
        case ButtonID::Replay: Replay(); break;
        // Turning the skin down leads to the same place as Next.
        case ButtonID::Skip:
        case ButtonID::Next: ShowNextSong(); break;
        case ButtonID::Unlock: Unlock(); break;
        default: break;
    }
}

void ResultScreen::Unlock() {
    // The step test stops a second press after the reward from starting another video for an item
    // already granted.
    if (!m_nextItem || m_step != Step::UnlockOffer) return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        GameSystem::Log("ResultScreen: no ads manager; '" + m_nextItem->id + "' stays locked", LogLevel::Warning);
        return;
    }
    // Granted once: the offer is gone after the first reward, and a reward that
    // comes after the player left the window unlocks nothing.
    ads->ShowRewardVideo(RewardType::character_unlock, [this, alive = GetGameObject().AliveToken()] {
        // The token comes first, because m_step may be read only while this object still exists.
        if (!alive.expired() && m_step == Step::UnlockOffer) OnUnlockRewarded();
    });
}

void ResultScreen::OnUnlockRewarded() {
    // Moved on before anything is granted, so a second reward call fails the step test in the
    // callback.
    m_step = Step::ResultOffer;
    // There is an item here: the UnlockOffer step is reached only through ShowNewItem, which runs
    // after m_nextItem has been filled.
    const ShopItemData item = *m_nextItem;
    ShopManager* shop = ShopManager::Instance();
    if (shop) shop->UnlockItem(item);
    m_progressionItem->SetUnlocked();
    m_subMessage->text = messageUnlocked;
    AppearAll(m_resultUI, m_nextButton);
    if (!item.sound.empty()) SoundManager::PlaySound(item.sound);
    // The item is unlocked above before it is made the current character; the gameplay scene is
    // then given the same skin by its id.
    if (shop) shop->SetCurrentCharacter(item, true);
    if (GameplaySceneManager* scene = GameplaySceneManager::Instance()) scene->SetCharacter(CatSkin{item.id}, true);
    DisappearAll(m_unlockUI);
}

void ResultScreen::ShowNextSong() {
    SongManager* songs = SongManager::Instance();
    if (!songs || !songs->GetNextSong()) {
        // With nothing to go on to, the window stays open and offers the same song again.
        ShowReplayOffer();
        return;
    }
    // Hidden before the state change, which may be refused; Reopen then shows the window again.
    Hide();
    songs->FinishTutorial();
    StatesManager* states = StatesManager::Instance();
    if (!states || !states->ChangeToNextSongState()) Reopen("the next song");
}

void ResultScreen::ShowReplayOffer() {
    m_step = Step::ReplayOffer;
    // The offers share the card's foot: one at a time.
    DisappearAll(m_resultUI);
    DisappearAll(m_unlockUI);
    AppearAll(m_failedUI, m_replayButton);
}

void ResultScreen::Replay() {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->SetSongParams(SongLocation::result, PlayType::replay);
    }
    // The scene is reset before the song is loaded. The current song is left as it is, so
    // LoadSongForPlaying loads the one just played.
    if (GameplaySceneManager* scene = GameplaySceneManager::Instance()) scene->ResetGame();
    Hide();
    if (SongManager* songs = SongManager::Instance()) {
        songs->FinishTutorial();
        songs->LoadSongForPlaying();
    }
    StatesManager* states = StatesManager::Instance();
    if (!states || !states->ChangeToRestart()) Reopen("a replay");
}

void ResultScreen::GoHome() {
    Hide();
    if (SongManager* songs = SongManager::Instance()) songs->FinishTutorial();
    StatesManager* states = StatesManager::Instance();
    if (!states || !states->ChangeToHome(true)) Reopen("going home");
}

void ResultScreen::Reopen(const std::string& why) {
    GameSystem::Log("ResultScreen: the game refused " + why + "; the replay offer stays", LogLevel::Warning);
    if (!m_canvas) return;
    // Hide left the texts alone, so the score and the best are still right when the canvas comes
    // back. Whatever was on offer before, the player now gets Home and Replay.
    m_canvas->SetActive(true);
    BackPressHandler::AddListener(this);
    m_buttonManager->ResetClicks();
    ShowReplayOffer();
}

void ResultScreen::Hide() {
    // Read before the flag is cleared, as it decides below whether a running count was cut short.
    const bool wasCounting = m_counting;
    m_step = Step::Hidden;
    m_counting = false;
    m_afterCount.Stop();
    // The count and the progress bar stop where they are; the coins were paid already.
    GetEngine().Tweens().Kill(std::string(tweenId));
    // The killed count never reaches its completion handler, so the currency update and the end of
    // the counting sound are done here instead.
    if (wasCounting) {
        if (CurrencyManager* coins = CurrencyManager::Instance()) coins->UpdateCurrency(CurrencyType::Coin);
        SoundManager::StopAllSounds();
    }
    BackPressHandler::RemoveListener(this);
    if (!m_canvas) return;
    DisappearAll(m_resultUI);
    DisappearAll(m_failedUI);
    DisappearAll(m_unlockUI);
    m_cover->SetActive(false);
    m_canvas->SetActive(false);
}

bool ResultScreen::OnBackPress() {
    // GoHome hides the window, but a refusal reopens it and registers for the back key again, so
    // the state has to be read afresh for the return value.
    if (IsShown()) GoHome();
    // Still listed when going home was refused and the window stayed.
    return !IsShown();
}

// --- Helpers ----------------------------------------------------------------------------

void ResultScreen::AppearAll(std::vector<std::unique_ptr<AnimatedUI>>& elements, UiButton* focus) {
    // The focus waits for the offer to be seen: a button still fading in is not
    // yet one the keys may reach.
    for (auto& element : elements) {
        // The raw pointer is used only if the UiNodeRef taken along with it still holds.
        element->Appear([this, focus, button = UiNodeRef(focus)] {
            if (button) FocusOn(focus);
        });
    }
}

void ResultScreen::DisappearAll(std::vector<std::unique_ptr<AnimatedUI>>& elements) {
    for (auto& element : elements) element->SetDisappear();
}

void ResultScreen::FocusOn(UiButton* button) {
    // An offer can be replaced before its animation ends; its button is then no longer active in
    // the tree and must not take the focus from the offer now showing.
    if (!m_canvas || !button || !button->ActiveInTree()) return;
    if (UiSystem* system = m_canvas->System()) system->SetFocus(button, true);
}

}  // namespace mivo
