/*
 * Drives a popup's window, its place among the back-key listeners and its two timers together.
 * m_open guards Hide, so a showing ends once, whether a button, the back key or a caller ends it.
 * The closing action travels with its own timer, while onAppeared is read when its timer fires.
 */
#include "ui/popup.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"
#include "platform/routines/routine_runner.h"

namespace mivo {

void Popup::Show(Action onShown, Action onClosed) {
    onAppeared = std::move(onShown);
    onDisappeared = std::move(onClosed);
    m_open = true;
    BackPressHandler::AddListener(this);
    SetWindowOpen(true);
    m_shown.Stop();
    m_shown = GetEngine().Routines().DelayCall(
        appearDuration,
        [this] {
            if (onAppeared) onAppeared();
        },
        TimeKind::Real);
}

void Popup::Hide() { Hide(onDisappeared); }

void Popup::Hide(Action onClosed) {
    if (!m_open) return;
    m_open = false;
    BackPressHandler::RemoveListener(this);
    SetWindowOpen(false);
    m_shown.Stop();
    // Kept by the call, not by the popup: the next Show replaces onDisappeared.
    m_closed = GetEngine().Routines().DelayCall(
        disappearDuration,
        [onClosed = std::move(onClosed)] {
            if (onClosed) onClosed();
        },
        TimeKind::Real);
}

bool Popup::OnBackPress() {
    Hide();
    // Hide has taken the popup off the listeners already.
    return false;
}

void Popup::OnDestroy() {
    BackPressHandler::RemoveListener(this);
    // This timer's callback uses the popup, so it must not outlive it.
    m_shown.Stop();
    m_closed.Stop();
}

void Popup::SetWindowOpen(bool open) {
    if (!window) {
        // Only the window is skipped: the timers and actions of Show and Hide run all the same.
        PlatformLog::Error("Popup '" + GetGameObject().Name() + "' has no window to " + (open ? "open" : "close"));
        return;
    }
    window->SetOpen(open);
}

}  // namespace mivo
