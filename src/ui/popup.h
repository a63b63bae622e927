#pragma once
// A modal window shown through the PopupManager: it takes the back key while it
// is open and tells its caller when it has finished appearing and when it has
// gone.
//
//   Show(onShown, onClosed)  keeps both actions (onAppeared, onDisappeared), puts
//                            itself on top of the back-key listeners, opens the
//                            window, and calls onShown appearDuration later.
//   Hide(onClosed)           leaves the back-key listeners, closes the window, and
//                            calls onClosed disappearDuration later. Hide() is
//                            Hide(onDisappeared).
//   back key                 hides the popup as Hide() does.
//
// Both waits are real time and are not stopped by deactivating the popup's
// object: a caller always hears that its popup has gone. Hiding a popup that is
// not open (a second tap on its button while it goes) does nothing, so no action
// runs twice; hiding it before it finished appearing drops onShown.
// Showing an open popup again replaces its actions: the PopupManager queues its
// requests instead, so that never happens through it.

#include <functional>

#include "core/back_press_handler.h"
#include "platform/engine/component.h"
#include "platform/routines/routine_handle.h"
#include "ui/popup_window.h"

namespace mivo {

class Popup : public Component, public IBackPressListener {
public:
    using Action = std::function<void()>;

    void Show(Action onShown, Action onClosed);
    void Hide();
    void Hide(Action onClosed);
    // Open, or appearing; false once hiding has begun.
    bool IsOpen() const { return m_open; }
    // It has a window that can show itself.
    bool CanShow() const { return window && window->CanShow(); }

    bool OnBackPress() override;

    // Scene values. `window` is set before the popup is first shown; the back key
    // always hides an open popup.
    PopupWindow* window = nullptr;
    float appearDuration = 0.2f;
    float disappearDuration = 0.2f;
    Action onAppeared;
    Action onDisappeared;

protected:
    void OnDestroy() override;

private:
    void SetWindowOpen(bool open);

    RoutineHandle m_shown;
    RoutineHandle m_closed;
    bool m_open = false;
};

}  // namespace mivo
