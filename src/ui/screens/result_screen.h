#pragma once
// The result window of a song. The gameplay canvas opens it: ShowCompleted() when
// the song was finished, ShowFailed() 1.5 s after it failed.
//
// What the player meets, in order (all in real time, so it runs while the game's
// time scale is 0):
//   1. The window: the song's name, a bubble with the headline ("Yay, We got this
//      score!" / "Let’s try again meow!"), the score, the song's best score ("New
//      best!" when this one beat the best before it), the coin balance.
//   2. An interstitial may be asked for (never during the tutorial song); on this
//      platform the window goes on at once, under the ad if one shows.
//   3. The score S is paid in coins at once (one coin per point, stored before
//      anything is counted), then counted up from 0 with the counting sound over
//      ResultCountSeconds(S); the coin display counts from the old balance with it.
//      A tap anywhere (the cover) ends the count at once.
//   4. Failed: the replay offer (Home, Replay). Completed: after 1.5 s (1 s when
//      the count was skipped) the character being earned by playing fills one step
//      ("Play more songs to unlock", then Home / Next), or when it is reached the
//      unlock offer ("Hey! New meow available", Later / Unlock by a rewarded video
//      `character_unlock`: "Yeah! We have new friend", and the cats wear it);
//      without such a character the next-song window takes over (NextSong), and
//      without a next song the replay offer shows.
// A second ShowCompleted / ShowFailed while it shows is refused (one Warning): the
// coins are paid once a round. Every way out (Home, Replay, the next song) hides the window first; a way out
// the state machine refuses brings the replay offer back, so the player is never
// left with no window and no game.
//
// Keys: the focus lands on the offer's main button as it appears (Enter presses
// it; Tab and the arrows move); Escape (the back key) is Home. The back key is the
// window's while it shows, and only then.
//
// The best score before this round is read as the round is played: the score
// keeper writes the new best when the round ends, before the window opens.
//
// Built with the UI toolkit in Awake, on its own layer (kSortOrder). Without a UI
// system (a test engine) it logs once and shows nothing.
//
// Node ids: "result" (the layer), "result/cover", "result/title", "result/message",
// "result/bubble-completed", "result/bubble-failed", "result/score", "result/best",
// "result/new-best", "result/coins", "result/skin" (the skin dialog) with
// "result/skin/progression" and "result/skin/message"; the buttons "result/home",
// "result/next" (the result row), "result/failed-home", "result/replay" (the
// replay offer), "result/skip", "result/unlock" (the unlock offer).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/back_press_handler.h"
#include "core/game_state.h"
#include "economy/shop_item_data.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/routines/routine_handle.h"
#include "ui/button_id.h"

namespace mivo {

class AnimatedUI;
class ButtonBase;
class ButtonManager;
class CurrencyDisplay;
class ProgressionItem;
class UiButton;
class UiCanvas;
class UiImage;
class UiNode;
class UiText;

class ResultScreen : public Component, public IBackPressListener {
public:
    static constexpr int kSortOrder = 12;
    static constexpr const char* messageProgression = "Play more songs to unlock";
    static constexpr const char* messageNewSkin = "Hey! New meow available";
    static constexpr const char* messageUnlocked = "Yeah! We have new friend";
    static constexpr const char* messageWin = "Yay, We got this score!";
    static constexpr const char* messageLose = "Let\u2019s try again meow!";
    static constexpr const char* kNewBest = "New best!";
    // The id of the count and of the waits and animations that follow it.
    static constexpr const char* tweenId = "ProcessResult";
    static constexpr double kAfterCountSeconds = 1.5;
    static constexpr double kAfterSkippedCountSeconds = 1.0;
    static constexpr const char* scoreCountingSfx = "audio/sfx/score_count";

    // Where the window is in its flow.
    enum class Step { Hidden, Counting, AfterCount, Progressing, ResultOffer, ReplayOffer, UnlockOffer };

    ResultScreen();
    ~ResultScreen() override;

    void ShowCompleted();
    void ShowFailed();
    void Hide();
    // The cover's tap: the first one during a count ends it at once.
    void OnCoverClick();

    Step CurrentStep() const { return m_step; }
    bool IsShown() const { return m_step != Step::Hidden; }
    bool CoverClicked() const { return m_coverClicked; }
    // The character the completed song worked towards, when there is one.
    const ShopItemData* NextItem() const { return m_nextItem ? &*m_nextItem : nullptr; }

    bool OnBackPress() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using Continuation = std::function<void()>;

    void Build(UiCanvas& canvas);
    UiButton& AddButton(UiNode& row, const char* id, const char* label, const char* pill, float x, ButtonID buttonId);
    UiNode& AddRow(UiNode& card, const char* id);
    void OnGameStateChanged(GameState state);
    void OnButtonClicked(ButtonID id);

    // True (logged) when the window shows already: the round's result is paid once.
    bool AlreadyShown(const char* call) const;
    void ShowHeadline(bool completed);
    void ShowResult(Continuation continuation);
    void ProcessResult(Continuation continuation);
    void AfterCount();
    void ShowNewItem();
    void OnProgressed(bool available);
    void ShowNextSong();
    void ShowReplayOffer();
    void Replay();
    void GoHome();
    void Unlock();
    void OnUnlockRewarded();
    // The window back on with the replay offer: a way out was refused.
    void Reopen(const std::string& why);
    // Shows the elements; the focus lands on `focus` once they are in.
    void AppearAll(std::vector<std::unique_ptr<AnimatedUI>>& elements, UiButton* focus);
    static void DisappearAll(std::vector<std::unique_ptr<AnimatedUI>>& elements);
    void FocusOn(UiButton* button);

    std::unique_ptr<UiCanvas> m_canvas;
    UiButton* m_cover = nullptr;
    UiText* m_title = nullptr;
    UiText* m_message = nullptr;
    UiImage* m_bubbleCompleted = nullptr;
    UiImage* m_bubbleFailed = nullptr;
    UiText* m_scoreText = nullptr;
    UiText* m_best = nullptr;
    UiNode* m_newBest = nullptr;
    CurrencyDisplay* m_coinDisplay = nullptr;
    UiImage* m_dialogNewSkin = nullptr;
    ProgressionItem* m_progressionItem = nullptr;
    UiText* m_subMessage = nullptr;
    UiButton* m_nextButton = nullptr;
    UiButton* m_replayButton = nullptr;
    UiButton* m_unlockButton = nullptr;

    std::vector<std::unique_ptr<AnimatedUI>> m_resultUI;
    std::vector<std::unique_ptr<AnimatedUI>> m_failedUI;
    std::vector<std::unique_ptr<AnimatedUI>> m_unlockUI;
    std::unique_ptr<AnimatedUI> m_songTitle;
    std::unique_ptr<AnimatedUI> m_subDialog;
    std::vector<std::unique_ptr<ButtonBase>> m_buttons;
    ButtonManager* m_buttonManager = nullptr;
    Subscription m_coverClick;

    Step m_step = Step::Hidden;
    bool m_coverClicked = false;
    bool m_counting = false;
    RoutineHandle m_afterCount;
    std::optional<ShopItemData> m_nextItem;
    // The current song's best score as it stood before this round ended.
    int m_bestBefore = -1;
    std::string m_bestSongId;
};

}  // namespace mivo
