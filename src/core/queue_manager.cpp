#include "core/queue_manager.h"

#include <algorithm>
#include <utility>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

std::vector<std::shared_ptr<QueueAction>>& Queue() {
    static std::vector<std::shared_ptr<QueueAction>> queue;
    return queue;
}

void StartDirectly(QueueAction& action) {
    action.isStarted = true;
    if (action.onStart) action.onStart();
}

}  // namespace

QueueAction::QueueAction(std::string name, std::function<void()> onStart)
    : name(std::move(name)), onStart(std::move(onStart)) {}

void QueueAction::OnStart() {
    if (isStarted) return;
    isStarted = true;
    if (onStart) onStart();
}

void QueueAction::OnFinish() {
    if (isFinished) return;
    isFinished = true;
    if (onFinish) onFinish();
}

void QueueManager::AddActionToQueue(const std::shared_ptr<QueueAction>& action, bool autoStart) {
    if (!action) {
        PlatformLog::Error("QueueManager: a null action was queued; ignored");
        return;
    }
    auto& queue = Queue();
    if (std::find(queue.begin(), queue.end(), action) != queue.end()) {
        // A second entry would make its finish remove it once and start it twice.
        PlatformLog::Warning("QueueManager: action '" + action->name + "' is already queued; ignored");
        return;
    }
    queue.push_back(action);

    // Weak: the action owns this handler, and a strong pointer would keep every
    // finished action alive forever.
    std::weak_ptr<QueueAction> weak = action;
    action->onFinish = [weak, previous = std::move(action->onFinish)] {
        // A handler the caller set before queueing is kept, not silently dropped.
        if (previous) previous();
        auto& q = Queue();
        if (auto self = weak.lock()) std::erase(q, self);
        if (!q.empty() && !q.front()->isStarted) {
            // Hold it: its onStart may finish it at once, which removes it from the queue.
            const std::shared_ptr<QueueAction> next = q.front();
            StartDirectly(*next);
        }
    };

    if (autoStart && queue.size() == 1 && !queue.front()->isStarted) {
        const std::shared_ptr<QueueAction> only = queue.front();
        StartDirectly(*only);
    }
}

const std::vector<std::shared_ptr<QueueAction>>& QueueManager::QueueActions() { return Queue(); }

void QueueManager::ClearForTests() { Queue().clear(); }

}  // namespace mivo
