#pragma once
// The back key (Escape on a desktop) until the screens that own it exist:
//   - while the song runs it pauses, as the pause button would (not before the
//     song's audio has started and not once the last note is eaten);
//   - anywhere else (the start prompt, paused, waiting to go on after a miss, the
//     song over) it asks "Quit game? (Esc again to quit)", and a second press
//     while the question shows saves the settings and quits. The question goes
//     when play starts or after a few seconds.
//
// Registered with the back-key handler while enabled; it never asks to be
// removed.
#include "core/back_press_handler.h"
#include "core/game_state.h"
#include "platform/engine/component.h"

namespace mivo {

class TextRenderer;

class BackKeyPrompt : public Component, public IBackPressListener {
public:
    static constexpr const char* kQuitText = "Quit game? (Esc again to quit)";
    static constexpr double questionSeconds = 4.0;  // real time

    // Set by the scene.
    TextRenderer* line = nullptr;

    bool OnBackPress() override;
    bool AskingToQuit() const { return m_questionLeft > 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetAsking(bool asking);

    double m_questionLeft = 0;
};

}  // namespace mivo
