#pragma once
// The window that proposes the song after the current one, in the NextSong state
// (the gameplay canvas calls Show). It names the song and offers "Play" (or
// "Unlock" for a locked song: a rewarded video `song_unlock` first) and "Skip",
// which goes home. Playing makes the song current, loads it and restarts the round.
//
// With no song to propose the window never shows: Show logs it and goes home,
// so the player is never left in NextSong with nothing on screen.
//
// Keys: the focus starts on the play button (Enter plays); Tab and the arrows move
// it; Escape (the back key) is Skip. The back key is registered while the window
// shows and only then.
//
// Built with the UI toolkit in Awake, on its own layer (kSortOrder); without a UI
// system (a test engine) it logs once and shows nothing.
//
// Node ids: "next-song" (the layer), "next-song/name", "next-song/cover", "next-song/play" (its label
// "next-song/play/label"), "next-song/skip".

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/song_info.h"
#include "core/back_press_handler.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "ui/button_id.h"

namespace mivo {

class AnimatedUI;
class ButtonBase;
class ButtonManager;
class PlayButton;
class UiImage;
class UiCanvas;
class UiText;

class NextSongScreen : public Component, public IBackPressListener {
public:
    static constexpr int kSortOrder = 14;  // over the result window (12) and the revive offer (13)

    NextSongScreen();
    ~NextSongScreen() override;

    void Show();
    void Hide();
    // The play button: plays the proposed song, after a rewarded video when it is locked.
    void PlayNextSong();

    bool IsShown() const { return m_shown; }
    const SongInfo* NextSong() const { return m_nextSong ? &*m_nextSong : nullptr; }

    bool OnBackPress() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Build(UiCanvas& canvas);
    void OnButtonClicked(ButtonID id);
    void LoadNextSong();
    void Skip();

    std::unique_ptr<UiCanvas> m_canvas;
    UiText* m_songName = nullptr;
    UiImage* m_cover = nullptr;
    PlayButton* m_playButton = nullptr;
    std::set<std::string> m_coversTold;  // covers missing from the game, logged once each
    std::vector<std::unique_ptr<AnimatedUI>> m_nextSongUI;
    std::vector<std::unique_ptr<ButtonBase>> m_buttons;
    ButtonManager* m_buttonManager = nullptr;
    std::optional<SongInfo> m_nextSong;
    bool m_shown = false;
};

}  // namespace mivo
