#pragma once
// A queue of one-time interface actions (the gameplay menu's hints, the rating
// prompt) that run strictly one after another: each starts when the one before it
// reports its finish.
//
//   auto hint = std::make_shared<QueueAction>("hint_tap", [] { ShowTapHint(); });
//   QueueManager::AddActionToQueue(hint, true);
//   ... when the hint closes: hint->OnFinish();
//
// QueueAction is shared: the queue holds it while it waits or runs, the caller
// holds it to report the finish. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mivo {

class QueueAction {
public:
    QueueAction(std::string name, std::function<void()> onStart);

    // Run onStart / onFinish, each only the first time it is called.
    void OnStart();
    void OnFinish();

    std::string name;
    std::function<void()> onStart;
    // Replaced when the action is queued (see QueueManager); the handler set
    // before queueing still runs first.
    std::function<void()> onFinish;
    bool isStarted = false;
    bool isFinished = false;
};

class QueueManager {
public:
    QueueManager() = delete;

    // Appends action and wraps its onFinish: remove the action from the queue,
    // then start the new first action if it has not started. With autoStart, an
    // action that is now the only one in the queue starts at once. An action
    // queued without autoStart behind an empty queue waits until something else
    // finishes (or the caller starts it itself).
    static void AddActionToQueue(const std::shared_ptr<QueueAction>& action, bool autoStart);

    // The waiting and running actions, first in front.
    static const std::vector<std::shared_ptr<QueueAction>>& QueueActions();

    // Empties the queue without running anything. For tests.
    static void ClearForTests();
};

}  // namespace mivo
