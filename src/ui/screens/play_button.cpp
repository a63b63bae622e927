/*
 * Builds the pill, both icons and the label once in the constructor; SetData then only switches
 * the text and which icon is active.
 */
#include "ui/screens/play_button.h"

#include "catalogue/song_info.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace mivo {
namespace {

constexpr const char* kPill = "art/ui/popup_button_pink";
constexpr const char* kButtonSound = "audio/sfx/button";
constexpr UiBorder kPillBorder{56, 56, 56, 56};
constexpr UiBorder kPillFraction{0.22f, 0.44f, 0.22f, 0.44f};
constexpr Color kShadow = Color::FromHex(0x5a3f7a, 0.5f);

}  // namespace

PlayButton::PlayButton(std::string nodeId) : UiButton(std::move(nodeId)) {
    // nodeId has been moved into the base class, so the child ids are made from the stored id.
    const std::string self = id;
    clickSound = kButtonSound;
    Add<UiImage>(self + "/art", kPill).Sliced(kPillBorder, kPillFraction).rect = UiRectTransform::Stretch();
    // The icon sits left of the label; both icons share the place, one shows.
    const UiRectTransform iconPlace = UiRectTransform::At({0, 0.5f}, {44, 4}, {84, 84}, {0, 0.5f});
    m_iconPlay = &Add<UiImage>(self + "/icon-play", "art/ui/icon_play");
    m_iconPlay->rect = iconPlace;
    m_iconVideo = &Add<UiImage>(self + "/icon-video", "art/ui/icon_video");
    m_iconVideo->rect = iconPlace;
    m_iconVideo->SetActive(false);
    m_label = &Add<UiText>(self + "/label", PLAY, 64);
    m_label->font = UiText::kBoldFont;
    m_label->shrinkToFit = true;
    m_label->wrap = false;
    m_label->shadowColor = kShadow;
    // The left inset clears the icon, which starts at 44 and is 84 wide, ending at 128.
    m_label->rect = UiRectTransform::StretchOffsets({130, 10}, {-40, -10});
}

void PlayButton::SetData(const SongInfo& song) {
    // PlayNextSong makes the same test on a press, so the label matches what the press does.
    const bool playable = song.IsAvailableToPlay();
    m_label->text = playable ? PLAY : UNLOCK;
    m_iconPlay->SetActive(playable);
    m_iconVideo->SetActive(!playable);
}

}  // namespace mivo
