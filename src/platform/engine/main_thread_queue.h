#pragma once
// The one way back from a worker thread: a worker posts a closure, the engine runs
// it on the main thread at the start of the next frame (before Start and Update).
// Nothing else may touch game objects or the store from another thread.
//
//     MainThreadPoster post = engine.MainThread().Poster();
//     std::thread([post] { auto result = Decode(); post.Post([result] { Use(result); }); }).detach();
//
// A poster is a cheap copyable handle: posting after its engine is gone drops the
// closure (nothing runs, nothing leaks into the next engine). Closures posted while
// the queue drains run in the next frame, so a closure that posts again cannot
// hold a frame forever.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace mivo {

class MainThreadQueue;

class MainThreadPoster {
public:
    MainThreadPoster() = default;
    // Thread-safe. False when the queue is gone and the closure was dropped.
    bool Post(std::function<void()> work) const;

private:
    friend class MainThreadQueue;
    struct Shared {
        std::mutex mutex;
        std::vector<std::function<void()>> pending;
    };
    explicit MainThreadPoster(std::weak_ptr<Shared> shared) : m_shared(std::move(shared)) {}
    std::weak_ptr<Shared> m_shared;
};

class MainThreadQueue {
public:
    MainThreadQueue() : m_shared(std::make_shared<MainThreadPoster::Shared>()) {}
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    MainThreadPoster Poster() const { return MainThreadPoster(m_shared); }
    // Main thread: runs what was posted before this call, in posting order.
    // Returns how many closures ran.
    std::size_t Drain();
    std::size_t PendingCount() const;

private:
    std::shared_ptr<MainThreadPoster::Shared> m_shared;
};

}  // namespace mivo
