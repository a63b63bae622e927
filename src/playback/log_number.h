#pragma once
// Numbers in the song player's log lines as the game has always printed them:
// the shortest text that reads back as the same float ("41.3", "1", "0.4").

#include <charconv>
#include <string>

namespace mivo {

inline std::string LogNumber(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    return std::string(buffer, result.ptr);
}

}  // namespace mivo
