#pragma once
// What shows over the field while a song is played: the score line and the
// hearts (world objects of the scene, shown and hidden with the group) and the
// pause button at the top right, on the HUD layer (sort order kSortOrder), which
// never takes the arrows from the cats.
//
// GameplayUI
//   Show()          once shown, nothing; otherwise the score reads the current
//                   score at once and every element appears.
//   Hide()          every element goes (animated); SetDisappear(): at once.
//   The setting ShowGameUI off, read when the group is made, leaves it working
//   but invisible.
// PauseBtn (the pause button)
//   A click is ignored after the last note, before the song's audio has
//   started and in a state the game cannot pause from; otherwise it asks the
//   game to pause. The pause window itself opens
//   on the Paused state only (the canvas shows it), so a click the game refuses
//   (a miss, the revive offer) opens nothing. The button turns not interactable
//   at the song's end and interactable again when play starts.
//
// Node ids: "hud/pause".

#include <memory>
#include <vector>

#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace mivo {

class AnimatedUIFade;
class GameObject;
class ScoreText;
class UiButton;
class UiCanvas;

class PauseBtn {
public:
    explicit PauseBtn(UiButton& button);

    void OnPauseButtonClicked();
    void OnGameStateChanged(GameState state);
    void OnSongEnd();

    UiButton& btn;

private:
    Subscription m_clicked;
};

class GameplayUI : public Component {
public:
    static constexpr int kSortOrder = 5;

    GameplayUI();
    ~GameplayUI() override;

    // Scene values, set before the object wakes.
    ScoreText* scoreText = nullptr;
    // The world objects of the group (the score line and the hearts).
    std::vector<GameObject*> worldElements;

    void Show(bool isSettingOn = false);
    void Hide();
    void SetDisappear();

    bool Appeared() const { return appeared; }
    PauseBtn* Pausebtn() const { return m_pauseBtn.get(); }
    UiCanvas* Layer() const { return m_canvas.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetWorldElements(bool active);

    bool appeared = false;
    std::unique_ptr<UiCanvas> m_canvas;
    std::unique_ptr<PauseBtn> m_pauseBtn;
    std::vector<std::unique_ptr<AnimatedUIFade>> m_elements;
};

}  // namespace mivo
