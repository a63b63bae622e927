/*
 * Takes the player from a finished song to the one after it. Awake builds the nodes once and
 * leaves them hidden; Show asks the song catalogue for a proposal, keeps its own copy in
 * m_nextSong and fills the nodes from it. Clicks come back through the button manager by id and
 * lead to PlayNextSong or Skip, and the back key joins them at Skip. m_shown is the shared guard:
 * clicks, the back key, the focus callback and a late reward do nothing once Hide has cleared it.
 * Both ways out hide the window before they ask for a new game state.
 */
#include "ui/screens/next_song_screen.h"

#include "ui/screens/play_button.h"
#include "ui/screens/song_cover.h"

#include "catalogue/song_manager.h"
#include "cats/gameplay_scene_manager.h"
#include "core/game_system.h"
#include "core/sound_manager.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "services/ads/ads_manager.h"
#include "services/analytics/analytics_manager.h"
#include "ui/animated_ui_fade.h"
#include "ui/animated_ui_zoom.h"
#include "ui/button_manager.h"
#include "ui/toolkit_button_extended.h"
#include "ui/screens/round_window_look.h"

namespace mivo {

using namespace round_window;

// Constructor and destructor are defined here because the header only forward-declares the types
// held by unique_ptr; destroying those members needs the complete types included above.
NextSongScreen::NextSongScreen() = default;
NextSongScreen::~NextSongScreen() = default;

void NextSongScreen::Awake() {
    // Added before the UI system is looked for, and needed by Build, which registers both buttons
    // with it.
    m_buttonManager = &GetGameObject().AddComponent<ButtonManager>();
    ListenWhileEnabled(m_buttonManager->OnButtonClicked, [this](ButtonID id) { OnButtonClicked(id); });
    UiSystem* system = UiSystem::Of(GetEngine());
    if (!system) {
        GameSystem::Log("NextSongScreen: this engine has no UI system; the next-song window cannot show",
                        LogLevel::Warning);
        return;
    }
    m_canvas = std::make_unique<UiCanvas>(*system, "next-song", kSortOrder);
    Build(*m_canvas);
    for (auto& element : m_nextSongUI) element->SetDisappear();
    m_canvas->SetActive(false);
}

void NextSongScreen::OnDestroy() {
    BackPressHandler::RemoveListener(this);
    // The animations hold the nodes' tweens, the buttons their clicks: both go before the nodes.
    m_nextSongUI.clear();
    m_buttons.clear();
    m_canvas.reset();
}

void NextSongScreen::Build(UiCanvas& canvas) {
    UiImage& backdrop = canvas.Add<UiImage>("next-song/backdrop", "", kBackdrop);
    backdrop.rect = UiRectTransform::Stretch();

    UiImage& card = AddPanel(canvas, "next-song/card", kCard);
    card.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 60}, {920, 1000});

    UiText& heading = AddLabel(card, "next-song/heading", "Next song", 64, false);
    heading.rect = UiRectTransform::Row(1, -70, 90, 60);

    m_cover = &card.Add<UiImage>("next-song/cover", kDefaultCover);
    m_cover->rect = UiRectTransform::At({0.5f, 1}, {0, -170}, {260, 260}, {0.5f, 1});

    m_songName = &AddLabel(card, "next-song/name", "", 84, true);
    m_songName->rect = UiRectTransform::Row(1, -540, 120, 60);

    m_playButton = &card.Add<PlayButton>("next-song/play");
    m_playButton->clickSound = {};  // the game button below plays it
    m_playButton->rect = UiRectTransform::At({0.5f, 0}, {215, 90}, kButtonSize, {0.5f, 0});
    UiButton& skip = AddPillButton(card, "next-song/skip", "Skip", kLilacPill);
    skip.rect = UiRectTransform::At({0.5f, 0}, {-215, 90}, kButtonSize, {0.5f, 0});

    // Each toolkit node gets a game-side button that carries the id OnButtonClicked switches on.
    // The manager is handed a reference while m_buttons takes ownership; moving the unique_ptr
    // does not move the object, so that reference stays good until m_buttons is cleared.
    for (auto [button, id] : {std::pair<UiButton*, ButtonID>{m_playButton, ButtonID::PlayNext}, std::pair{&skip, ButtonID::Skip}}) {
        auto game = std::make_unique<ToolkitButtonExtended>(GetEngine(), *button);
        game->id = id;
        game->SetSfx(kButtonSound);
        m_buttonManager->AddButton(*game);
        m_buttons.push_back(std::move(game));
    }

    auto fade = std::make_unique<AnimatedUIFade>(GetEngine().Tweens(), backdrop);
    fade->appearDelay = 0;
    // The backdrop node stays active through SetDisappear; switching the canvas off is what takes
    // it away.
    fade->deactivateOnDisappear = false;
    auto zoom = std::make_unique<AnimatedUIZoom>(GetEngine().Tweens(), card);
    zoom->startScale = {0.8f, 0.8f};
    m_nextSongUI.push_back(std::move(fade));
    m_nextSongUI.push_back(std::move(zoom));
}

void NextSongScreen::Show() {
    SongManager* songs = SongManager::Instance();
    // A missing SongManager counts the same as having no next song, so both cases go home below.
    std::optional<SongInfo> next = songs ? songs->GetNextSong() : std::nullopt;
    if (!next) {
        // Nothing to propose: going home is the only way on from NextSong.
        GameSystem::Log("NextSongScreen: no next song to propose; going home", LogLevel::Warning);
        if (StatesManager* states = StatesManager::Instance()) states->ChangeToHome(true);
        return;
    }
    // Stored before the canvas check, so NextSong() and PlayNextSong() have a song to work with
    // even in an engine without a UI.
    m_nextSong = std::move(next);
    if (!m_canvas) return;
    m_songName->text = m_nextSong->name;
    m_playButton->SetData(*m_nextSong);
    m_cover->picture = CoverPicture(GetEngine().HasResources() ? &GetEngine().GetResources() : nullptr, *m_nextSong,
                                    m_coversTold);
    m_canvas->SetActive(true);
    m_shown = true;
    m_buttonManager->ResetClicks();
    BackPressHandler::AddListener(this);
    SoundManager::PlayNewSongSfx();
    // Once in, Enter plays; the arrows move on from there.
    for (auto& element : m_nextSongUI) {
        // The callback is given to the fade and to the zoom, so the same button may be focused
        // twice, which changes nothing. The m_shown test covers a window that was hidden before an
        // animation finished.
        element->Appear([this] {
            if (m_shown && m_canvas) {
                if (UiSystem* system = m_canvas->System()) system->SetFocus(m_playButton, true);
            }
        });
    }
}

void NextSongScreen::Hide() {
    // The flag and the back key are dealt with before the canvas check, so Hide can be called at
    // any time, also when no canvas was ever made.
    m_shown = false;
    BackPressHandler::RemoveListener(this);
    if (!m_canvas) return;
    m_canvas->SetActive(false);
    for (auto& element : m_nextSongUI) element->SetDisappear();
}

bool NextSongScreen::OnBackPress() {
    if (!m_shown) return true;
    Skip();
    return true;
}

void NextSongScreen::OnButtonClicked(ButtonID id) {
    if (!m_shown) return;
    switch (id) {
        case ButtonID::PlayNext: PlayNextSong(); break;
        case ButtonID::Skip: Skip(); break;
        default: break;
    }
}

void NextSongScreen::PlayNextSong() {
    if (!m_nextSong) return;
    // Told before the lock is tested, so the rewarded video of a locked song is also reported
    // against the proposed song.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SetSongInfo(*m_nextSong);
    if (m_nextSong->IsAvailableToPlay()) {
        LoadNextSong();
        return;
    }
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        GameSystem::Log("NextSongScreen: no ads manager; '" + m_nextSong->id + "' stays locked", LogLevel::Warning);
        return;
    }
    // The reward may come after the player left the window some other way: it
    // then unlocks nothing and starts nothing.
    ads->ShowRewardVideo(RewardType::song_unlock, [this, alive = GetGameObject().AliveToken()] {
        // The token is tested first: if the game object is gone, reading m_shown through this
        // would touch freed memory.
        if (!alive.expired() && m_shown) LoadNextSong();
    });
}

void NextSongScreen::LoadNextSong() {
    // Needs a value in m_nextSong. PlayNextSong checks for one, and nothing here empties it again,
    // so the reward callback can rely on it too. The local copy serves all the calls below.
    const SongInfo song = *m_nextSong;
    Hide();
    if (GameplaySceneManager* scene = GameplaySceneManager::Instance()) scene->ResetGame();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->SetSongParams(SongLocation::result, PlayType::recommended_result);
    }
    if (SongManager* songs = SongManager::Instance()) {
        // Runs for songs that were playable already as well as for rewarded ones.
        // LoadSongForPlaying takes no song, so the current one has to be set before it.
        songs->UnlockSong(song);
        songs->SetCurrentSong(song);
        songs->LoadSongForPlaying();
    }
    StatesManager* states = StatesManager::Instance();
    // The window is already hidden here, so a refused restart needs another way on: home. Without
    // a StatesManager there is just the log line.
    if (!states || !states->ChangeToRestart()) {
        GameSystem::Log("NextSongScreen: the round could not restart with '" + song.id + "'; going home",
                        LogLevel::Warning);
        if (states) states->ChangeToHome(true);
    }
}

void NextSongScreen::Skip() {
    // Puts the analytics back on the song that was played. After a press on Unlock whose video
    // gave no reward, they still name the proposed song from PlayNextSong.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        if (const SongManager* songs = SongManager::Instance(); songs && songs->GetCurrentSong()) {
            analytics->SetSongInfo(*songs->GetCurrentSong());
        }
    }
    Hide();
    if (StatesManager* states = StatesManager::Instance()) states->ChangeToHome(true);
}

}  // namespace mivo
