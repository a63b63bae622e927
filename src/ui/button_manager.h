#pragma once
// One click at a time for the buttons of a screen: the first click of any of
// them is reported (OnButtonClicked), and every click of any of them in the next
// 0.5 s of real time is ignored, so a second finger or a quick double tap cannot
// start two actions (open two screens, buy twice). Screens call ResetClicks()
// whenever they are shown, so the first click on a fresh screen always counts.
//
// The buttons are listened to while the manager is enabled: those in `buttons`
// when it wakes, and those given to AddButton later. They belong to the same
// screen and must outlive the manager. The reset runs in real time
// (screens work while the time scale is 0) and is not stopped by deactivating
// the manager's object.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/routines/routine_handle.h"
#include "ui/button_base.h"

namespace mivo {

class ButtonManager : public Component {
public:
    static constexpr double timeToResetClick = 0.5;

    // Listens to `button` too (while enabled).
    void AddButton(ButtonBase& button);
    // Lets the next click through at once.
    void ResetClicks();

    Event<ButtonID> OnButtonClicked;

    // Scene value: the screen's buttons, set before the object wakes.
    std::vector<ButtonBase*> buttons;
    // A click was reported less than timeToResetClick ago.
    bool isButtonClicked = false;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ButtonClicked(ButtonID id);

    RoutineHandle m_reset;
};

}  // namespace mivo
