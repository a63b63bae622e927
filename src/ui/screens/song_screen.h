#pragma once
// The song list, opened from the home menu's Songs button once the game has
// entered SelectSong: every song of the catalogue in a recycling list, with its
// cover, title and best score or how to unlock it. Selecting a song previews it
// from its previewStart; choosing one (after a rewarded video when it is locked)
// makes it the current song and goes Home, ready to start it from its beginning.
//
// Two styles, by the setting SongSelectionUx, read when the screen is built:
//   selection style (on)  a tap selects a row; the footer's PlayButton plays the
//                         selected song.
//   press style (off)     no footer; each row has its own Play or video button.
//
// The list: in admin mode (setting AdminMode) the imported songs first, then every
// catalogue song; otherwise the catalogue's songs without its test and tutorial
// songs. Only the rows in sight have a view (the list recycles them), so the
// screen keeps one record per view it made, however far the player scrolls.
//
// Keys and pad: Up / Down (d-pad too) move the selection to the next row and the
// list follows (held, they repeat: KeyRepeat); Enter (pad A) plays the selected song; the back key (Escape, pad
// B) leaves, as the Back button does (while a popup or an ad covers the list, the
// keys are theirs): the current song is given back to the song
// player, the preview stops, and the game goes Home. The screen listens to the
// back key only while it is shown.
//
// One per gameplay scene, provided in the engine's services (Instance()); a second
// one destroys its own object. Built in Awake on its own canvas ("songs", sort
// order 10), hidden. Node ids:
// "songs/panel", "songs/back", "songs/list", "songs/footer", "songs/play" (a
// PlayButton), and a row per song named after the song id (song_item_view.h).
// On Show the rows come into sight one a frame, top down, while the screen fades
// in. Times are real time: the list moves while the game's time scale is 0.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/song_info.h"
#include "core/back_press_handler.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/ui/cell_recycler.h"
#include "platform/ui/key_repeat.h"

namespace mivo {

class AnimatedUI;
class PlayButton;
class SongItemView;
class UiButton;
class UiCanvas;
class UiNode;
class UiRecyclingList;

class SongScreen : public Component, public IBackPressListener, public ListDataSource<UiNode> {
public:
    static constexpr int kSortOrder = 10;
    // Height of every row, canvas units.
    static constexpr float itemSize = 240;
    static constexpr float kFooterHeight = 260;
    // The jump to the current song.
    static constexpr float kFocusSeconds = 0.2f;

    SongScreen();
    ~SongScreen() override;

    // The live screen of the current engine, or null.
    static SongScreen* Instance();

    // Called by the home menu once the game is in SelectSong.
    void Show();
    // Called when the gameplay canvas is made and after the screen is left.
    void Hide();
    bool IsShown() const { return m_shown; }

    // Plays `song`: at once when it may be played, after a rewarded video otherwise.
    void PlaySong(const SongInfo& song);
    // The footer's button: plays the selected song.
    void OnPlay();
    // The Back button and the back key.
    void OnBack();
    bool OnBackPress() override;

    // The songs shown, in list order.
    const std::vector<SongInfo>& Songs() const { return listSongData; }
    // Every row view the screen has made (one per cell of the list).
    const std::vector<SongItemView*>& ItemViews() const { return listSongItemViews; }
    bool SelectionStyle() const { return m_songSelectionUx; }
    UiRecyclingList* List() const { return listSong; }
    // The row index of `songId`, or -1.
    int IndexOf(const std::string& songId) const;
    // Builds the list afresh from the catalogue.
    void ReloadSongList();

    // The list's data source.
    int CellCount() override { return static_cast<int>(listSongData.size()); }
    float CellSize(int) override { return itemSize; }
    UiNode* MakeCell(int kind) override;
    void BindCell(UiNode& cell, int index) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Build(UiCanvas& canvas);
    void LoadSong(const SongInfo& song);
    void Leave();
    // Moves the selection by `step` rows (the keys and the pad).
    void StepSelection(int step);
    void FocusRow(int index);
    void ReadKeys();
    void RevealNextPart();
    void EndCascade();
    void StepFocus();
    bool ListMatchesCatalogue() const;

    std::unique_ptr<UiCanvas> m_canvas;
    UiRecyclingList* listSong = nullptr;
    PlayButton* btnPlay = nullptr;
    UiButton* m_back = nullptr;
    UiNode* m_footerNode = nullptr;
    UiNode* m_header = nullptr;
    UiNode* m_panel = nullptr;
    std::vector<std::unique_ptr<AnimatedUI>> animations;
    std::unique_ptr<AnimatedUI> footer;
    std::vector<SongInfo> listSongData;
    std::vector<SongItemView*> listSongItemViews;
    std::set<std::string> m_missingCovers;
    std::vector<Subscription> m_clicks;
    Subscription m_provided;
    // Outlives nothing: a reward that comes after the screen is gone finds it expired.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    bool m_songSelectionUx = true;
    bool m_shown = false;
    // The rows are coming into sight one a frame (after Show).
    bool m_cascade = false;
    // The jump to the current song: waiting for the list's first layout, then
    // jumping, then back to the elastic ends one frame after the jump.
    enum class Focus { None, WaitLayout, Jumping, Settle };
    Focus m_focus = Focus::None;
    std::string m_focusSongId;
    KeyRepeat m_upRepeat;
    KeyRepeat m_downRepeat;
};

}  // namespace mivo
