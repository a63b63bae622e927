/*
 * Queues popup requests and shows them one at a time. Enqueue accepts or refuses a request, and
 * ShowNext moves the front one into its popup. The actions that popup gets are wrapped by
 * ThenNext, so the end of one popup starts the next. m_showing stays true along that chain and
 * falls when ShowNext finds the queue empty or the manager is destroyed.
 */
#include "ui/popup_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "ui/notice_popup.h"

namespace mivo {

PopupManager* PopupManager::Instance() {
    Engine* engine = Engine::Current();
    return engine ? engine->Services().Find<PopupManager>() : nullptr;
}

void PopupManager::Awake() {
    if (GetEngine().Services().Has<PopupManager>()) {
        PlatformLog::Info("PopupManager on '" + GetGameObject().Name() +
                          "': another one serves the popups; this object goes");
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    m_provided = GetEngine().Services().Provide<PopupManager>(*this);
    GetGameObject().GetWorld().KeepAcrossLoads(GetGameObject());
}

void PopupManager::OnDestroy() {
    // A duplicate left Awake before Provide, so it holds no registration here and the first
    // manager's stays in place.
    m_provided.Reset();
    m_queue.clear();
    m_showing = false;
}

void PopupManager::ShowConfirm(std::string title, std::string message, Action onConfirm, Action onClosed) {
    Enqueue({confirmPopup, std::move(title), std::move(message), std::move(onConfirm), std::move(onClosed), true});
}

void PopupManager::ShowError(std::string title, std::string message, Action onClosed) {
    ShowNotice(std::move(title), std::move(message), std::move(onClosed));
}

void PopupManager::ShowNotice(std::string title, std::string message, Action onClosed) {
    Enqueue({noticePopup, std::move(title), std::move(message), {}, std::move(onClosed), false});
}

void PopupManager::ShowRate(Action onClosed) {
    PlatformLog::Info("PopupManager: the rating popup is not part of this build; going on without it");
    if (onClosed) onClosed();
}

void PopupManager::ShowFeedback(Action onClosed) {
    PlatformLog::Info("PopupManager: the feedback popup is not part of this build; going on without it");
    if (onClosed) onClosed();
}

void PopupManager::Enqueue(Request request) {
    // Shown nowhere, it would still hold the back key and keep its caller waiting.
    if (!request.popup || !request.popup->CanShow()) {
        PlatformLog::Error(std::string("PopupManager: no ") + (request.confirm ? "confirm" : "notice") +
                           " popup that can show '" + request.title + "'; closing it at once");
        // Runs before Enqueue returns, even while another popup is in front; onConfirm is dropped.
        if (request.onClosed) request.onClosed();
        return;
    }
    m_queue.push_back(std::move(request));
    if (!m_showing) ShowNext();
}

void PopupManager::ShowNext() {
    if (m_queue.empty()) {
        m_showing = false;
        return;
    }
    // Moved out first, because pop_front destroys the entry.
    Request request = std::move(m_queue.front());
    m_queue.pop_front();
    m_showing = true;
    NoticePopup& popup = *request.popup;
    popup.SetData(std::move(request.title), std::move(request.message));
    // A notice's button closes it whichever of the two it is bound to.
    popup.SetConfirmCallback(ThenNext(request.confirm ? std::move(request.onConfirm) : request.onClosed));
    // onClosed is moved only here, after a notice's confirm callback has taken its copy. Popup
    // starts at most one of the two wrapped actions per showing, so the queue advances one step.
    popup.Show({}, ThenNext(std::move(request.onClosed)));
}

PopupManager::Action PopupManager::ThenNext(Action action) {
    return [this, action = std::move(action)] {
        // The action runs while m_showing is still true, so a popup it asks for joins the end of
        // the queue: with B waiting, a C requested by A's action appears after B.
        if (action) action();
        ShowNext();
    };
}

}  // namespace mivo
