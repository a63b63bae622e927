#pragma once
// The app-wide services the program makes before its first scene: the settings
// store on the engine's key-value store, the bootstrap object (game log level,
// stored-version check, screen-ratio factors; the splash initialises it), the
// start-up steps and platform check the splash runs, the state machine, the chart
// reader, the score keeper, the coins and the shop, the song catalogue (its lists
// start loading), the sound service, the application manager, the back-key
// handler, the lag simulator and the ads manager on our own ad provider, all kept
// across scene loads.

namespace mivo {

class Engine;
struct CommandLine;

void StartAppServices(Engine& engine, const CommandLine& options);

}  // namespace mivo
