#pragma once
// The check every audio backend makes before it opens a file: only regular
// files, and none larger than a song can reasonably be. A decoder handed a
// device (/dev/zero) or a FIFO reads forever on the calling thread; one handed
// a huge file holds it all in memory. Either would stop the game rather than
// fail one song.

#include <cstdint>
#include <string>

namespace mivo {

// 200 MB: a 10-minute WAV at 48 kHz stereo 16-bit is 115 MB; compressed songs
// are a tenth of that.
inline constexpr std::uintmax_t kMaxAudioFileBytes = 200ull * 1024 * 1024;

// Empty when `path` may be opened; otherwise the reason ("not a regular file",
// "N bytes, more than the limit of M", "No such file ...").
std::string AudioFileProblem(const std::string& path, std::uintmax_t maxBytes = kMaxAudioFileBytes);

}  // namespace mivo
