#pragma once
// The start-up check of the platform that serves analytics and remote
// configuration: are its dependencies there, and can it repair them if not? On a
// phone the platform answers asynchronously, on a thread of its own; whoever
// asks must carry the answer back to the main thread (Engine::MainThread()).
//
// LocalServicesCheck is the desktop build's platform: analytics and remote
// configuration are part of the program, so its answer is always Available. It
// still answers from a worker thread, as a phone's platform does, so the game's
// hand-over is exercised on every start.

#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

namespace mivo {

// The platform's answer; Available is 0, as the platform reports it.
enum class ServicesStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};

std::string_view ServicesStatusName(ServicesStatus status);

class PlatformServicesCheck {
public:
    using Done = std::function<void(ServicesStatus)>;
    virtual ~PlatformServicesCheck() = default;
    // Starts the check. `done` runs once, on any thread, possibly before this returns.
    virtual void CheckAndFixDependencies(Done done) = 0;
};

// The same platform answering on the asking thread, before the call returns: the
// headless program's. Its frames take a fraction of their virtual 1/60 s, so a
// worker's answer would arrive after the start-up screen and the remote values
// of a run would depend on how busy the machine is.
class AtOnceServicesCheck : public PlatformServicesCheck {
public:
    void CheckAndFixDependencies(Done done) override {
        if (done) done(ServicesStatus::Available);
    }
};

class LocalServicesCheck : public PlatformServicesCheck {
public:
    LocalServicesCheck() = default;
    LocalServicesCheck(const LocalServicesCheck&) = delete;
    LocalServicesCheck& operator=(const LocalServicesCheck&) = delete;
    // Waits for a check still running: its answer never outlives the checker.
    ~LocalServicesCheck() override;

    void CheckAndFixDependencies(Done done) override;

private:
    std::mutex m_mutex;
    std::thread m_worker;
};

}  // namespace mivo
