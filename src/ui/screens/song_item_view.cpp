/*
 * Builds the node tree of a row once, in the constructor, then only rebinds it: SetData stores a
 * song and UpdateView rewrites texts, colours and visibility from it. A tap goes to SongManager,
 * and the selected look changes when OnSongSelected arrives, not in the tap handler. The play and
 * watch buttons hand the stored song to OnPlay instead. songSelectionUx is read during each
 * update, so set it before SetData or call UpdateView after changing it. The cover is not part of
 * that update and needs its own SetCover call on every rebind.
 */
#include "ui/screens/song_item_view.h"

#include <map>

#include "catalogue/song_manager.h"
#include "cats/scores_manager.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "ui/screens/song_list_look.h"

namespace mivo {
namespace {

using namespace song_list_look;

// A band of the row between two anchors of its height, from `left` to `right`
// (negative: from the right edge).
UiRectTransform Band(float bottom, float top, float left, float right, Vec2 insetY = {0, 0}) {
    // insetY holds two vertical offsets, x for the lower edge and y for the upper one. The title's
    // {-6, -22} on the band 0.5 to 1 puts its lower edge 6 below the row's middle and its upper
    // edge 22 below the row's top.
    UiRectTransform rect;
    rect.anchorMin = {0, bottom};
    rect.anchorMax = {1, top};
    rect.pivot = {0, 0.5f};
    rect.SetOffsets({left, insetY.x}, {right, insetY.y});
    return rect;
}

const std::map<std::string, std::string>& DescriptionTexts() {
    static const std::map<std::string, std::string> texts = {
        {SongInfo::UNLOCK_FREE, ""},
        {SongInfo::UNLOCK_ADS, SongItemView::UNLOCK_ADS},
        {SongInfo::UNLOCK_CURRENCY, SongItemView::UNLOCK_CURRENCY},
    };
    return texts;
}

constexpr float kCoverLeft = 26;
constexpr float kCoverSize = 176;
// 26 + 176 + 34 = 236, so title, score and description all start 34 to the right of the cover.
constexpr float kTextLeft = kCoverLeft + kCoverSize + 34;
// Room on the right for the selection mark or the row's own button.
constexpr float kRightRoom = -210;

}  // namespace

SongItemView::SongItemView(std::string nodeId, bool pressStyle) : UiNode(std::move(nodeId)) {
    // nodeId was moved into the base, so the name is read back from there. The copy also keeps the
    // part names independent of a later change to the row's id.
    const std::string self = id;
    m_press = &Add<UiButton>(self + "/press");
    m_press->rect = UiRectTransform::Stretch();
    m_press->clickSound = kButtonSound;
    // A row is a big target: the press effect would shake the whole list.
    m_press->pressEffect = false;
    UiImage& card = m_press->Add<UiImage>(self + "/card", kRounded, kCard);
    card.Sliced(kRoundBorder, kRoundFraction);
    card.rect = UiRectTransform::StretchOffsets({0, 10}, {0, -10});

    m_cover = &Add<UiImage>(self + "/cover", "");
    m_cover->rect = UiRectTransform::At({0, 0.5f}, {kCoverLeft, 0}, {kCoverSize, kCoverSize}, {0, 0.5f});

    m_title = &Add<UiText>(self + "/title", "", 60);
    m_title->font = UiText::kBoldFont;
    m_title->color = kInk;
    m_title->alignment = UiTextAlign::Left;
    m_title->wrap = false;
    m_title->shrinkToFit = true;
    m_title->rect = Band(0.5f, 1, kTextLeft, kRightRoom, {-6, -22});

    m_highScore = &Add<UiNode>(self + "/score");
    m_highScore->rect = Band(0, 0.5f, kTextLeft, kRightRoom, {24, 0});
    UiImage& star = m_highScore->Add<UiImage>(self + "/score/star", "art/ui/icon_star", kGold);
    star.rect = UiRectTransform::At({0, 0.5f}, {0, 0}, {60, 60}, {0, 0.5f});
    m_highscoreText = &m_highScore->Add<UiText>(self + "/score/text", NO_SCORE, 50);
    m_highscoreText->color = kInkSoft;
    m_highscoreText->alignment = UiTextAlign::Left;
    m_highscoreText->wrap = false;
    m_highscoreText->rect = UiRectTransform::StretchOffsets({76, 0}, {0, 0});

    // The lock mark stays hidden: the lock shows beside the description instead.
    m_locked = &Add<UiImage>(self + "/locked", "art/ui/icon_lock", kInkSoft);
    m_locked->rect = UiRectTransform::At({0, 0.5f}, {kCoverLeft + kCoverSize - 60, -50}, {70, 70});
    m_locked->SetActive(false);

    m_descriptionHolder = &Add<UiNode>(self + "/unlock");
    m_descriptionHolder->rect = Band(0, 0.5f, kTextLeft, kRightRoom, {24, 0});
    UiImage& lock = m_descriptionHolder->Add<UiImage>(self + "/unlock/lock", "art/ui/icon_lock", kLilac);
    lock.rect = UiRectTransform::At({0, 0.5f}, {0, 0}, {56, 56}, {0, 0.5f});
    m_description = &m_descriptionHolder->Add<UiText>(self + "/description", "", 44);
    m_description->color = kInkSoft;
    m_description->alignment = UiTextAlign::Left;
    m_description->shrinkToFit = true;
    m_description->wrap = false;
    m_description->rect = UiRectTransform::StretchOffsets({72, 0}, {0, 0});

    m_selectIcon = &Add<UiImage>(self + "/select", "art/ui/check", kPinkDeep);
    m_selectIcon->rect = UiRectTransform::At({1, 0.5f}, {-70, 0}, {96, 96}, {1, 0.5f});
    m_selectIcon->SetActive(false);

    // Without the press style both pointers stay null, which is why UpdateUnlockedState tests them
    // before use.
    if (pressStyle) {
        m_btnPlay = &AddActionButton(self + "/play", "art/ui/icon_play", "Play");
        m_btnWatch = &AddActionButton(self + "/watch", "art/ui/icon_video", "");
    }

    m_colorStateObjects.emplace_back(card, kCardSelected, kCard);
    m_colorStateObjects.emplace_back(*m_title, kPinkDeep, kInk);

    // The handlers capture this, so the row must stay at the same address while they are
    // subscribed.
    m_subscriptions.push_back(m_press->OnClick.Subscribe([this] { OnClick(); }));
    m_subscriptions.push_back(SongManager::OnSongSelected.Subscribe([this](const SongInfo& selected) {
        // Rows out of sight are bound afresh (UpdateView) when they come back.
        if (!m_hasSong || !ActiveInTree()) return;
        // Every shown row makes this comparison, so one event marks the new row and clears the old
        // one.
        m_isSelected = selected.id == m_song.id;
        UpdateSelectedState();
    }));
}

SongItemView::~SongItemView() = default;

// Makes the play or the watch button; both sit in the same place and lead to OnActionClick. An
// empty label leaves out the text node and centres a larger icon.
UiButton& SongItemView::AddActionButton(const std::string& buttonId, const char* icon, const char* label) {
    UiButton& button = Add<UiButton>(buttonId);
    button.clickSound = kButtonSound;
    // The button ends 30 from the right edge and is 170 wide, so it reaches 200 inwards and stays
    // clear of the texts, which stop at 210.
    button.rect = UiRectTransform::At({1, 0.5f}, {-30, 0}, {170, 110}, {1, 0.5f});
    UiImage& art = button.Add<UiImage>(buttonId + "/art", "art/ui/popup_button_pink");
    art.Sliced({50, 50, 50, 50}, {0.22f, 0.44f, 0.22f, 0.44f});
    art.rect = UiRectTransform::Stretch();
    const bool withLabel = label[0] != '\0';
    button.Add<UiImage>(buttonId + "/icon", icon).rect =
        withLabel ? UiRectTransform::At({0, 0.5f}, {20, 4}, {46, 46}, {0, 0.5f})
                  : UiRectTransform::At({0.5f, 0.5f}, {0, 4}, {72, 72});
    if (withLabel) {
        UiText& text = button.Add<UiText>(buttonId + "/label", label, 48);
        text.font = UiText::kBoldFont;
        text.wrap = false;
        text.shrinkToFit = true;
        text.rect = UiRectTransform::StretchOffsets({66, 12}, {-16, -8});
    }
    m_subscriptions.push_back(button.OnClick.Subscribe([this] { OnActionClick(); }));
    return button;
}

std::string SongItemView::DescriptionText(const std::string& unlockType) {
    const auto& texts = DescriptionTexts();
    const auto it = texts.find(unlockType);
    // An unlock type missing from the table gives an empty text, so a locked row then shows the
    // lock alone.
    return it == texts.end() ? std::string() : it->second;
}

void SongItemView::SetData(const SongInfo& song) {
    m_song = song;
    m_hasSong = true;
    UpdateView();
}

void SongItemView::SetCover(const std::string& picture) { m_cover->picture = picture; }

// Does nothing before the first SetData. Without a SongManager the row counts as not selected.
void SongItemView::UpdateView() {
    if (!m_hasSong) return;
    m_title->text = m_song.name;
    const SongManager* songs = SongManager::Instance();
    m_isSelected = songs && songs->IsSelectedSong(m_song.id);
    UpdateSelectedState();
    UpdateUnlockedState();
}

void SongItemView::UpdateSelectedState() {
    m_selectIcon->SetActive(songSelectionUx && m_isSelected);
    for (ColorState& state : m_colorStateObjects) state.SetColor(m_isSelected);
    // The best score gives way to the selection in the selection style.
    if (m_song.IsAvailableToPlay()) m_highScore->SetActive(!(songSelectionUx && m_isSelected));
}

// Sets the visibility of every part that depends on the lock, in both directions, since a reused
// row still carries the state of its previous song. With the press style's buttons and
// songSelectionUx off, a song locked behind an ad hides Play, then shows the video button and its
// description.
void SongItemView::UpdateUnlockedState() {
    m_locked->SetActive(false);
    const bool playable = m_song.IsAvailableToPlay();
    if (!songSelectionUx) {
        if (m_btnPlay) m_btnPlay->SetActive(playable);
        if (m_btnWatch) m_btnWatch->SetActive(!playable && m_song.unlockType == SongInfo::UNLOCK_ADS);
    } else {
        if (m_btnPlay) m_btnPlay->SetActive(false);
        if (m_btnWatch) m_btnWatch->SetActive(false);
    }
    m_descriptionHolder->SetActive(!playable);
    if (playable) {
        // Repeats the rule of UpdateSelectedState, because an earlier locked song may have left
        // the score hidden.
        m_highScore->SetActive(!(songSelectionUx && m_isSelected));
        const int best = ScoresManager::GetHighScore(m_song.id);
        // A best score of 0 or less counts as not played and shows "---"; 1200 shows "1200".
        m_highscoreText->text = best <= 0 ? NO_SCORE : std::to_string(best);
        return;
    }
    m_highScore->SetActive(false);
    m_description->text = DescriptionText(m_song.unlockType);
}

void SongItemView::OnClick() {
    // m_isSelected is not set here; it follows from the selection event. Locked songs are passed
    // on as well.
    if (!m_hasSong || m_isSelected) return;
    if (SongManager* songs = SongManager::Instance()) songs->SelectSong(m_song);
}

void SongItemView::OnActionClick() {
    // OnPlay gets only the song, not which button was pressed, so its owner must tell playing from
    // unlocking by the song itself. Calling an empty std::function would throw, hence the test.
    if (m_hasSong && OnPlay) OnPlay(m_song);
}

}  // namespace mivo
