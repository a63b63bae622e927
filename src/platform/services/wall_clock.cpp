/*
 * Reads the system clock, which can step backwards when the time is adjusted.
 */
#include "platform/services/wall_clock.h"

#include <chrono>

namespace mivo {

std::int64_t WallClockSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace mivo
