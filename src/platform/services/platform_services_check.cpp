/*
 * Answers each desktop check from a worker thread, which m_worker holds until the next check or
 * the destructor joins it. m_mutex keeps those joins and starts from overlapping.
 */
#include "platform/services/platform_services_check.h"

namespace mivo {

std::string_view ServicesStatusName(ServicesStatus status) {
    switch (status) {
        case ServicesStatus::Available: return "Available";
        case ServicesStatus::UnavailableDisabled: return "UnavailableDisabled";
        case ServicesStatus::UnavailableInvalid: return "UnavailableInvalid";
        case ServicesStatus::UnavailableMissing: return "UnavailableMissing";
        case ServicesStatus::UnavailablePermission: return "UnavailablePermission";
        case ServicesStatus::UnavailableUpdating: return "UnavailableUpdating";
        case ServicesStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case ServicesStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enum. With no default label, compilers can warn when a
    // new status is not listed.
    return "Unknown";
}

LocalServicesCheck::~LocalServicesCheck() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Destroying a std::thread that is still joinable ends the program, so a worker that has
    // already answered needs this join too.
    if (m_worker.joinable()) m_worker.join();
}

void LocalServicesCheck::CheckAndFixDependencies(Done done) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // A second check waits for the first: one worker at a time, none left behind.
    if (m_worker.joinable()) m_worker.join();
    m_worker = std::thread([done = std::move(done)] {
        if (done) done(ServicesStatus::Available);
    });
}

}  // namespace mivo
