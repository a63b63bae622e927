#pragma once
// One row of the song list: the song's cover, its title, its best score ("---"
// before the first) or, while it is locked, how to unlock it. The song list hands
// it to its recycling list as a cell and binds it to a song with SetData; a cell
// that scrolls out of sight is bound to another song.
//
// Two styles (the setting SongSelectionUx, set by the screen):
//   selection style  a tap on the row selects its song (the selection mark shows,
//                    the row turns pink, the preview starts); the screen's footer
//                    plays it. A tap on the selected row does nothing.
//   press style      each row carries its own button: "Play" for a song that may be
//                    played, a video button for one unlocked by an ad, none for one
//                    unlocked by coins (its description says so).
//
// It follows SongManager::OnSongSelected while it is shown.
//
// Node ids: the row's own id (the song list names each row after its song's id);
// its parts are named after the id it was made with ("songs/row" in the song
// list) followed by "/press" (the row's tap area), "/cover", "/title", "/select",
// "/score" (the best score holder) with "/score/text", "/locked", "/unlock" (the
// lock and "/description"), "/play", "/watch".

#include <functional>
#include <string>
#include <vector>

#include "catalogue/song_info.h"
#include "platform/engine/event.h"
#include "platform/ui/ui_node.h"
#include "ui/screens/color_state.h"

namespace mivo {

class UiButton;
class UiImage;
class UiText;

class SongItemView : public UiNode {
public:
    static constexpr const char* High_SCORE_TEXT = "High score: ";
    static constexpr const char* UNLOCK_ADS = "Watch video ad to unlock";
    static constexpr const char* UNLOCK_CURRENCY = "Unlock by coin";
    static constexpr const char* NO_SCORE = "---";

    // `pressStyle`: the row has its own play and watch buttons.
    SongItemView(std::string id, bool pressStyle);
    ~SongItemView() override;

    // The style it shows; the screen sets it from SongSelectionUx.
    bool songSelectionUx = true;
    // What the row's play and watch buttons do.
    std::function<void(const SongInfo&)> OnPlay;

    void SetData(const SongInfo& song);
    void SetCover(const std::string& picture);
    void UpdateView();
    // The row's tap: selects its song unless it is selected already.
    void OnClick();
    // The play or watch button.
    void OnActionClick();

    const SongInfo& Song() const { return m_song; }
    bool IsSelected() const { return m_isSelected; }
    // The text of the unlock description for an unlock type ("" when none).
    static std::string DescriptionText(const std::string& unlockType);

private:
    void UpdateSelectedState();
    void UpdateUnlockedState();
    UiButton& AddActionButton(const std::string& id, const char* icon, const char* label);

    SongInfo m_song;
    bool m_hasSong = false;
    bool m_isSelected = false;

    UiButton* m_press;
    UiImage* m_cover;
    UiText* m_title;
    UiImage* m_selectIcon;
    UiNode* m_highScore;
    UiText* m_highscoreText;
    UiImage* m_locked;
    UiNode* m_descriptionHolder;
    UiText* m_description;
    UiButton* m_btnPlay = nullptr;
    UiButton* m_btnWatch = nullptr;
    std::vector<ColorState> m_colorStateObjects;
    std::vector<Subscription> m_subscriptions;
};

}  // namespace mivo
