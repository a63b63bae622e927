#pragma once
// The older three-heart display of the lives. It stays in the game as a display
// only: it never changes the game state and the lives rule does not read it (the
// gameplay scene controller and LifeManager hold the lives).
//
// Every frame it writes "Deprecated file <name>" (game log, Error) so that a scene
// still using it is noticed, and sets itself up while not set up: lives = the
// tuning value LifeCount, hearts shown for 0..3 lives (other counts leave them).
// Home and Restart clear the set-up, so the next frame sets up again.
//
// One live instance (the first awoken; a later one destroys its own object), not
// kept across scene loads.
#include <string>

#include "core/game_state.h"
#include "platform/engine/component.h"

namespace mivo {

class SpriteRenderer;

class Health : public Component {
public:
    static Health* Instance();

    // Set by the scene: the three hearts, left to right, and their pictures.
    SpriteRenderer* hp1 = nullptr;
    SpriteRenderer* hp2 = nullptr;
    SpriteRenderer* hp3 = nullptr;
    std::string hpSprite;  // a heart that is left
    std::string loseHP;    // a heart that is lost; empty: a lost heart is hidden
    float timeFromHealthLostToInvokeMissed = 2.0f;

    int Lives() const { return m_lives; }
    bool IsSetup() const { return m_isSetup; }
    bool IsReset() const { return m_isReset; }

    // Once per reset: re-reads the lives and shows the hearts.
    void ResetLives();
    // Show / hide every child object.
    void TurnOn();
    void TurnOff();
    // Shows the hearts and fades them to full opacity over 1 s (real time).
    void ShowHealth();
    // Opacity 0 at once.
    void HideHealth();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Subscription m_provided;  // its place in the engine's services: Instance()
    void Setup();
    void ShowHearts();
    void ShowHeart(SpriteRenderer* heart, bool full);
    void OnGameStateChanged(GameState state);

    int m_lives = 0;
    bool m_isSetup = false;
    bool m_isReset = false;
};

}  // namespace mivo
