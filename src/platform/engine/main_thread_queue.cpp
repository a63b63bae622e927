/*
 * Hands closures from any thread to the main thread through a mutex-guarded list that posters
 * reach only by weak pointer.
 */
#include "platform/engine/main_thread_queue.h"

namespace mivo {

bool MainThreadPoster::Post(std::function<void()> work) const {
    const auto shared = m_shared.lock();
    if (!shared || !work) return false;
    std::lock_guard lock(shared->mutex);
    shared->pending.push_back(std::move(work));
    return true;
}

std::size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(m_shared->mutex);
        batch.swap(m_shared->pending);
    }
    // Runs without the lock, so a closure may call Post without deadlocking on the mutex.
    for (auto& work : batch) work();
    return batch.size();
}

std::size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->pending.size();
}

}  // namespace mivo
