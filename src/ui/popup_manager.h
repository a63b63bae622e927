#pragma once
// The app-wide way to put a question or a notice in front of the player.
//
//   ShowConfirm(title, message, onConfirm, onClosed)  confirm runs onConfirm,
//                                                     cancel and back run onClosed
//   ShowNotice(title, message, onClosed)              its button and back run onClosed
//   ShowError(title, message, onClosed)               the same; callers pass error texts
//   ShowRate(onClosed), ShowFeedback(onClosed)        the rating popups' places; until
//                                                     they exist: a log line, then
//                                                     onClosed at once
//
// A request for a popup that is missing or cannot show (no UI) logs an Error and
// runs onClosed at once.
// One popup is in front at a time. A request made while one is open (or still
// going) waits behind it in order: the open one's action runs when it has gone,
// then the next one appears. Each open popup is one entry of the back key, so a
// back press closes only the one in front.
//
// One live manager per engine, found through the engine's services (Instance());
// it keeps its object across scene loads; a second one destroys its own object.
// The callers ask Instance() and do nothing when there is none. Its popups sit on
// children of its object, so they go with it (popup_setup.h builds them so).

#include <deque>
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace mivo {

class NoticePopup;
class Popup;

class PopupManager : public Component {
public:
    using Action = std::function<void()>;

    static PopupManager* Instance();

    void ShowConfirm(std::string title, std::string message, Action onConfirm, Action onClosed);
    void ShowError(std::string title, std::string message, Action onClosed);
    void ShowNotice(std::string title, std::string message, Action onClosed);
    void ShowRate(Action onClosed);
    void ShowFeedback(Action onClosed);

    // A popup is in front (open, or still going).
    bool IsShowing() const { return m_showing; }
    // Requests waiting behind the one in front.
    std::size_t QueuedCount() const { return m_queue.size(); }

    // Scene values, set before the object wakes.
    NoticePopup* noticePopup = nullptr;
    NoticePopup* confirmPopup = nullptr;
    Popup* ratePopup = nullptr;
    Popup* feebackPopup = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Request {
        NoticePopup* popup = nullptr;
        std::string title;
        std::string message;
        Action onConfirm;  // empty for notices: their buttons all close
        Action onClosed;
        bool confirm = false;
    };

    void Enqueue(Request request);
    void ShowNext();
    // `action`, then the next request in line.
    Action ThenNext(Action action);

    std::deque<Request> m_queue;
    bool m_showing = false;
    Subscription m_provided;
};

}  // namespace mivo
