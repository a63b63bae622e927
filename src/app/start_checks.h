#pragma once
// What the program checks before it opens a window or starts a headless run, so
// that a mistyped option stops at once with one line that says what to do,
// instead of a screen full of errors and a game that cannot be played.

#include <optional>
#include <string>

namespace mivo {

// Files the game cannot start without; a folder lacking one is not the game's
// asset folder (the source tree's assets, before the build made the art, lack
// most of them).
inline constexpr const char* kRequiredAssets[] = {"Json/SongData_Config", "art/field/background",
                                                   "fonts/DejaVuSans"};

// Empty when `folder` is the game's asset folder and `songId` (when given) names
// one of its built-in songs (an empty id plays the first one); otherwise the
// reason in one line: the folder and what it lacks, or the id and the ids there are.
std::optional<std::string> CheckAssetsAndSong(const std::string& folder, const std::optional<std::string>& songId);

}  // namespace mivo
