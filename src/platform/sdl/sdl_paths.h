#pragma once
// Where the program finds its assets and keeps its data on a desktop.

#include <string>

namespace mivo {

// "<folder of the executable>/assets".
std::string DefaultAssetDir();
// The per-user preference folder SDL picks for this game (created if missing);
// empty when there is none, and the caller falls back to memory.
std::string DefaultDataDir();

}  // namespace mivo
