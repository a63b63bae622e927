#pragma once
// How much the game's own log (GameSystem::Log) lets through. The numbers are
// stored as the setting "LogLevel" and chosen by index in the settings screen's
// drop-down, so never renumber.

#include <cstdint>

namespace mivo {

enum class LogLevel : std::int32_t { None = 0, Debug = 1, Warning = 2, Error = 3, Verbose = 4 };

inline constexpr int kLogLevelCount = 5;

// "None", "Debug", "Warning", "Error", "Verbose"; "?" for a value outside the
// enumeration (a corrupt stored setting), so it shows up in the log.
constexpr const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::None: return "None";
        case LogLevel::Debug: return "Debug";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
        case LogLevel::Verbose: return "Verbose";
    }
    return "?";
}

}  // namespace mivo
