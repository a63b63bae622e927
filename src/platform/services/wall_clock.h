#pragma once
// The device's calendar time, for what must survive a restart (the age of a
// cached download). Game code takes it as an injected function so tests can
// move it; this is the real one.

#include <cstdint>

namespace mivo {

// Whole seconds since 1970-01-01 UTC.
std::int64_t WallClockSeconds();

}  // namespace mivo
