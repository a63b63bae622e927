#include "ui/screens/song_screen.h"

#include <algorithm>
#include <initializer_list>

#include "catalogue/song_manager.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_recycling_list.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "playback/mivo_song_player.h"
#include "services/ads/ads_manager.h"
#include "services/analytics/analytics_manager.h"
#include "ui/animated_ui_fade.h"
#include "ui/screens/play_button.h"
#include "ui/screens/song_cover.h"
#include "ui/screens/song_item_view.h"
#include "ui/screens/song_list_look.h"

namespace mivo {
namespace {

using namespace song_list_look;

constexpr float kHeaderHeight = 220;
constexpr float kListInset = 40;
constexpr float kRowSpacing = 18;
// The press style's list ends this far above the screen's bottom edge.
constexpr float kPressStyleBottomInset = 30;
constexpr float kFadeSeconds = 0.2f;
constexpr float kFooterOverhang = 60;

}  // namespace

SongScreen::SongScreen() = default;
SongScreen::~SongScreen() = default;

SongScreen* SongScreen::Instance() {
    Engine* engine = Engine::Current();
    return engine ? engine->Services().Find<SongScreen>() : nullptr;
}

void SongScreen::Awake() {
    m_provided = GetEngine().Services().Provide<SongScreen>(*this);
    if (!m_provided.Active()) {
        // The registry logged the second screen; the first one stays the song list.
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    m_songSelectionUx = SettingManager::GetBool(SettingName::SongSelectionUx);
    UiSystem* system = UiSystem::Of(GetEngine());
    if (!system) {
        GameSystem::Log("SongScreen: this engine has no UI system; the song list cannot show", LogLevel::Warning);
        return;
    }
    m_canvas = std::make_unique<UiCanvas>(*system, "songs", kSortOrder);
    // The screen reads the arrows itself: they move the selection, not a focus ring.
    m_canvas->keyboardNavigation = false;
    Build(*m_canvas);

    ListenWhileEnabled(SongManager::OnSongSelected, [this](const SongInfo& song) {
        if (m_shown && btnPlay) btnPlay->SetData(song);
    });
    ListenWhileEnabled(SongManager::onSongImported, [this](const SongInfo& song) {
        ReloadSongList();
        // A hidden list previews nothing: it selects the current song when it shows.
        if (!m_shown) return;
        if (SongManager* songs = SongManager::Instance()) songs->SelectSong(song);
    });
}

void SongScreen::Build(UiCanvas& canvas) {
    UiImage& panel = canvas.Add<UiImage>("songs/panel", "", kBackground);
    m_panel = &panel;
    panel.rect = UiRectTransform::Stretch();
    // The list covers the play field: nothing under it is reached.
    panel.raycastTarget = true;

    UiNode& header = panel.Add<UiNode>("songs/header");
    m_header = &header;
    header.rect = UiRectTransform::Row(1, 0, kHeaderHeight);
    header.rect.pivot = {0.5f, 1};
    UiText& title = header.Add<UiText>("songs/title", "Songs", 96);
    title.font = UiText::kBoldFont;
    title.color = kInk;
    title.rect = UiRectTransform::Stretch();
    m_back = &header.Add<UiButton>("songs/back");
    m_back->clickSound = kButtonSound;
    m_back->rect = UiRectTransform::At({0, 0.5f}, {50, 0}, {140, 140}, {0, 0.5f});
    m_back->Add<UiImage>("songs/back/art", "art/ui/circle", kLilac).rect = UiRectTransform::Stretch();
    m_back->Add<UiImage>("songs/back/icon", "art/ui/icon_back").rect = UiRectTransform::Stretch(30);
    m_clicks.push_back(m_back->OnClick.Subscribe([this] { OnBack(); }));

    listSong = &panel.Add<UiRecyclingList>("songs/list");
    // The list's bottom edge clears the footer in the selection style; in the press
    // style it runs down the screen, its last row kept off the edge.
    const float bottom = m_songSelectionUx ? kFooterHeight : 0;
    listSong->rect = UiRectTransform::StretchOffsets({kListInset, bottom}, {-kListInset, -kHeaderHeight});
    listSong->fixedCellSize = itemSize;
    listSong->spacing = kRowSpacing;
    listSong->paddingStart = 8;
    listSong->paddingEnd = m_songSelectionUx ? 0 : kPressStyleBottomInset;

    // A cream card along the bottom edge, its lower rounded corners off the screen.
    UiImage& footerCard = panel.Add<UiImage>("songs/footer", kRounded, kCard);
    footerCard.Sliced(kRoundBorder, kRoundFraction);
    footerCard.raycastTarget = true;
    footerCard.rect.anchorMin = {0, 0};
    footerCard.rect.anchorMax = {1, 0};
    footerCard.rect.SetOffsets({0, -kFooterOverhang}, {0, kFooterHeight});
    m_footerNode = &footerCard;
    btnPlay = &footerCard.Add<PlayButton>("songs/play");
    // Centred in the part of the footer on the screen.
    btnPlay->rect =
        UiRectTransform::At({0.5f, 0}, {0, kFooterOverhang + kFooterHeight / 2}, PlayButton::kSize, {0.5f, 0.5f});
    m_clicks.push_back(btnPlay->OnClick.Subscribe([this] { OnPlay(); }));

    const auto fade = [this](UiNode& node) {
        auto animation = std::make_unique<AnimatedUIFade>(GetEngine().Tweens(), node);
        animation->appearDelay = 0;
        animation->appearDuration = kFadeSeconds;
        animation->disappearDuration = kFadeSeconds;
        return animation;
    };
    animations.push_back(fade(panel));
    for (auto& animation : animations) animation->SetDisappear();

    footer = fade(*m_footerNode);
    footer->SetEnabled(m_songSelectionUx);
    if (m_songSelectionUx) footer->Appear({});
}

void SongScreen::Start() {
    if (!listSong) return;
    listSong->SetDataSource(this);
    ReloadSongList();
}

void SongScreen::OnDisable() {
    // A hidden or disabled screen never hears the back key.
    BackPressHandler::RemoveListener(this);
}

void SongScreen::OnDestroy() {
    *m_alive = false;
    BackPressHandler::RemoveListener(this);
    if (listSong) listSong->SetDataSource(nullptr);
    m_clicks.clear();
    animations.clear();
    footer.reset();
    listSongItemViews.clear();
    m_canvas.reset();
}

// --- The list ----------------------------------------------------------------------------

void SongScreen::ReloadSongList() {
    listSongData.clear();
    const SongManager* songs = SongManager::Instance();
    if (songs) {
        const bool admin = SettingManager::GetBool(SettingName::AdminMode);
        if (admin) listSongData = songs->GetLocalSongs();
        for (const SongInfo& song : songs->GetListSongs()) {
            if (!admin && (song.test || song.tutorial)) continue;
            listSongData.push_back(song);
        }
    }
    if (listSong) listSong->ReloadData(true);
}

bool SongScreen::ListMatchesCatalogue() const {
    const SongManager* songs = SongManager::Instance();
    if (!songs) return listSongData.empty();
    const std::vector<SongInfo>& catalogue = songs->GetListSongs();
    return catalogue.size() == listSongData.size() &&
           std::equal(catalogue.begin(), catalogue.end(), listSongData.begin(),
                      [](const SongInfo& a, const SongInfo& b) { return a.id == b.id; });
}

int SongScreen::IndexOf(const std::string& songId) const {
    for (std::size_t i = 0; i < listSongData.size(); ++i) {
        if (listSongData[i].id == songId) return static_cast<int>(i);
    }
    return -1;
}

UiNode* SongScreen::MakeCell(int /*kind*/) {
    auto& view = listSong->Content().Add<SongItemView>("songs/row", !m_songSelectionUx);
    view.songSelectionUx = m_songSelectionUx;
    view.OnPlay = [this](const SongInfo& song) { PlaySong(song); };
    // The first showing makes the rows in its first frame: they wait for their turn.
    if (m_cascade) view.group.alpha = 0;
    listSongItemViews.push_back(&view);
    return &view;
}

void SongScreen::BindCell(UiNode& cell, int index) {
    auto* view = dynamic_cast<SongItemView*>(&cell);
    if (!view || index < 0 || index >= CellCount()) return;
    const SongInfo& song = listSongData[static_cast<std::size_t>(index)];
    // The row's name is its song's, so scripts find a song's row by its id.
    view->id = song.id;
    view->SetData(song);
    view->SetCover(CoverPicture(GetEngine().HasResources() ? &GetEngine().GetResources() : nullptr, song,
                                m_missingCovers));
}

// --- Showing and hiding ---------------------------------------------------------------------

void SongScreen::Show() {
    if (!m_canvas) return;
    m_shown = true;
    m_panel->group.interactable = true;
    for (auto& animation : animations) animation->Appear({});
    if (!ListMatchesCatalogue()) ReloadSongList();
    SongManager* songs = SongManager::Instance();
    const SongInfo* current = songs ? songs->GetCurrentSong() : nullptr;
    if (current) {
        songs->SelectSong(*current);  // the footer's button follows the selection
        m_focusSongId = current->id;
        m_focus = Focus::WaitLayout;
    }
    for (SongItemView* view : listSongItemViews) {
        view->UpdateView();
        view->group.alpha = 0;
    }
    for (UiNode* part : {m_header, m_footerNode}) part->group.alpha = 0;
    m_cascade = true;
    BackPressHandler::AddListener(this);
}

void SongScreen::Hide() {
    m_shown = false;
    // Fading out, the list takes no more taps.
    if (m_panel) m_panel->group.interactable = false;
    if (m_cascade) EndCascade();
    m_focus = Focus::None;
    if (listSong) listSong->SetOverscroll(ScrollOverscroll::Elastic);
    for (auto& animation : animations) animation->Disappear({});
    BackPressHandler::RemoveListener(this);
}

// --- Choosing and leaving --------------------------------------------------------------------

void SongScreen::OnPlay() {
    const SongManager* songs = SongManager::Instance();
    const SongInfo* selected = songs ? songs->SelectedSong() : nullptr;
    if (selected) PlaySong(*selected);
}

void SongScreen::PlaySong(const SongInfo& song) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->SetSongInfo(song);
        analytics->SongClick();
    }
    if (song.IsAvailableToPlay()) {
        LoadSong(song);
        return;
    }
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        GameSystem::Log("SongScreen: '" + song.id + "' is locked and there is no ads manager to unlock it",
                        LogLevel::Warning);
        return;
    }
    // The ads manager tells the player when no video can be shown; the song stays
    // locked and the list stays open.
    ads->ShowRewardVideo(RewardType::song_unlock, [this, alive = std::weak_ptr<bool>(m_alive), song] {
        if (SongManager* songs = SongManager::Instance()) songs->UnlockSong(song);
        if (alive.expired() || !*alive.lock()) return;
        for (SongItemView* view : listSongItemViews) view->UpdateView();
        LoadSong(song);
    });
}

void SongScreen::LoadSong(const SongInfo& song) {
    if (Mivo_SongPlayer* player = Mivo_SongPlayer::Instance()) {
        player->PauseSong();
        player->StopDelayedRoutines();
    }
    SongManager* songs = SongManager::Instance();
    if (!songs) return;
    songs->SetCurrentSong(song);
    songs->LoadSongForPlaying();
    if (StatesManager* states = StatesManager::Instance()) states->ChangeToHome(true);
    Hide();
}

void SongScreen::OnBack() { Leave(); }

bool SongScreen::OnBackPress() {
    Leave();
    return false;
}

void SongScreen::Leave() {
    if (SongManager* songs = SongManager::Instance()) songs->RevertToCurrentSong();
    if (Mivo_SongPlayer* player = Mivo_SongPlayer::Instance()) player->StopPreview();
    if (StatesManager* states = StatesManager::Instance()) states->ChangeToHome(true);
    Hide();
}

// --- Every frame: the keys and the jump to the current song ------------------------------------

void SongScreen::Update() {
    if (!m_shown) return;
    StepFocus();
    if (m_cascade) RevealNextPart();
    ReadKeys();
}

void SongScreen::RevealNextPart() {
    // The header, the footer, then one row more a frame, top down: a first showing
    // draws (and so rasterises) one part's pictures and texts a frame instead of a
    // screenful in one frame.
    for (UiNode* part : {m_header, m_footerNode}) {
        if (part->group.alpha < 1) {
            part->group.alpha = 1;
            return;
        }
    }
    const CellRange range = listSong->Recycler().ShownRange();
    for (int row = range.first; row <= range.last; ++row) {
        UiNode* cell = listSong->CellAt(row);
        if (cell && cell->group.alpha < 1) {
            cell->group.alpha = 1;
            return;
        }
    }
    EndCascade();
}

void SongScreen::EndCascade() {
    for (SongItemView* view : listSongItemViews) view->group.alpha = 1;
    for (UiNode* part : {m_header, m_footerNode}) part->group.alpha = 1;
    m_cascade = false;
}

void SongScreen::ReadKeys() {
    // A popup or an ad over the list has the keys: it listens to the back key above it.
    const std::vector<IBackPressListener*>& screens = BackPressHandler::Listeners();
    if (screens.empty() || screens.back() != this) return;
    Input& input = GetEngine().GetInput();
    const auto take = [&input](std::initializer_list<Key> keys) {
        bool pressed = false;
        for (Key key : keys) {
            if (!input.KeyPressed(key) || input.KeyClaimed(key)) continue;
            input.ClaimKey(key);
            pressed = true;
        }
        return pressed;
    };
    // Held arrows repeat, as in a text field: a long list is walked without a press a row.
    const float dt = static_cast<float>(GetEngine().GetTime().UnscaledDeltaTime());
    // A key this screen took stays claimed (by it) while held; a press it never
    // took starts no repeat.
    const auto held = [&input](Key a, Key b) { return input.KeyHeld(a) || input.KeyHeld(b); };
    const bool upHeld = held(Key::Up, Key::PadUp);
    const bool downHeld = held(Key::Down, Key::PadDown);
    const int up = m_upRepeat.Update(take({Key::Up, Key::PadUp}), upHeld, dt);
    const int down = m_downRepeat.Update(take({Key::Down, Key::PadDown}), downHeld, dt);
    if (down - up != 0) StepSelection(down - up);
    if (take({Key::Enter, Key::PadA})) OnPlay();
}

void SongScreen::StepSelection(int step) {
    SongManager* songs = SongManager::Instance();
    if (!songs || listSongData.empty()) return;
    const SongInfo* selected = songs->SelectedSong();
    const int at = selected ? IndexOf(selected->id) : -1;
    const int last = static_cast<int>(listSongData.size()) - 1;
    const int next = at < 0 ? 0 : std::clamp(at + step, 0, last);
    if (next == at) return;
    songs->SelectSong(listSongData[static_cast<std::size_t>(next)]);
    // The list follows: just far enough to show the new row whole.
    const ListLayout& layout = listSong->Layout();
    const float top = listSong->Offset().y;
    const float view = listSong->ViewportSize().y;
    const float start = layout.CellStart(next);
    const float end = start + layout.CellSize(next);
    if (start < top) listSong->JumpTo(next, UiScrollView::kFocusGlideSeconds, 0, 0);
    else if (end > top + view) listSong->JumpTo(next, UiScrollView::kFocusGlideSeconds, 1, 1);
}

void SongScreen::FocusRow(int index) {
    listSong->SetOverscroll(ScrollOverscroll::Clamped);
    listSong->JumpTo(index, kFocusSeconds, 0, 0);
}

void SongScreen::StepFocus() {
    switch (m_focus) {
        case Focus::None:
            return;
        case Focus::WaitLayout: {
            // A frame later the list has laid its rows out: a current song already on
            // screen stays where it is.
            const int index = IndexOf(m_focusSongId);
            UiNode* cell = index >= 0 ? listSong->CellAt(index) : nullptr;
            const bool inSight = cell && cell->ActiveInTree() && [&] {
                const float top = listSong->Offset().y;
                const float start = listSong->Layout().CellStart(index);
                return start >= top && start + itemSize <= top + listSong->ViewportSize().y;
            }();
            if (index < 0 || inSight) {
                m_focus = Focus::None;
                return;
            }
            FocusRow(index);
            m_focus = Focus::Jumping;
            return;
        }
        case Focus::Jumping:
            if (!listSong->IsScrolling()) m_focus = Focus::Settle;
            return;
        case Focus::Settle:
            listSong->SetOverscroll(ScrollOverscroll::Elastic);
            m_focus = Focus::None;
            return;
    }
}

}  // namespace mivo
