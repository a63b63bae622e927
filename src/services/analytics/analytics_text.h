#pragma once
// Texts a player typed (the feedback message, a song's name from a file the
// player chose) can be of any length; the servers keep 500 characters of a
// value, and a long text must not become a long line in every event after it.

#include <cstddef>
#include <string>

namespace mivo {

inline constexpr std::size_t kMaxAnalyticsTextCharacters = 500;

// The first maxCharacters characters (UTF-8 code points, never half of one).
// Bytes that are not UTF-8 count one character each.
std::string CutToCharacters(std::string text, std::size_t maxCharacters = kMaxAnalyticsTextCharacters);

}  // namespace mivo
