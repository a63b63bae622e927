#pragma once
// The step the engine-level tests advance virtual time by: one frame at 60 Hz.

namespace mivo::test_support {

inline constexpr double kFrame = 1.0 / 60;

}  // namespace mivo::test_support
