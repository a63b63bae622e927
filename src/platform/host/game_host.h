#pragma once
// What runs the engine: a window with a real clock and sound (SdlHost), or a
// headless loop with virtual time (HeadlessHost). main() and the end-to-end tests
// set up the game on GetEngine() and then call Run().

#include <functional>
#include <memory>
#include <string>

namespace mivo {

class Engine;
class KeyValueStore;
class RenderDevice;

// The file of the saved progress inside a data folder.
inline constexpr const char* kStoreFileName = "mivocats.db";

// The store both hosts use: the file in `dataDir`, or memory when dataDir is empty.
std::unique_ptr<KeyValueStore> OpenGameStore(const std::string& dataDir);

struct HostOptions {
    std::string assetDir;  // packaged assets
    std::string dataDir;   // the store; empty means in memory (tests)
    int width = 540;       // game screen in pixels (portrait 9:16 by default)
    int height = 960;
    bool sizeAsked = false;  // the player chose the size: the window keeps it as asked
    double fixedStep = 1.0 / 60;  // headless only
    int fps = 0;  // window only: frames per second to hold; 0 holds the display's refresh
};

class GameHost {
public:
    virtual ~GameHost() = default;

    virtual Engine& GetEngine() = 0;
    virtual RenderDevice& Renderer() = 0;

    // Runs frames until the game asks to quit, the window is closed, `maxFrames`
    // frames ran (-1: no limit) or `stopWhen` answers true after a frame.
    // Returns the number of frames run.
    virtual long long Run(long long maxFrames = -1, const std::function<bool()>& stopWhen = {}) = 0;

    // Draws the world as it is now and writes it as PNG; false (logged) on failure.
    virtual bool SaveScreenshot(const std::string& path) = 0;

    // Called before each frame runs, once the platform's input for it is in
    // (scripted input joins it there).
    std::function<void()> beforeFrame;
    // Called after each frame, once it is drawn (screenshots, traces, summaries).
    std::function<void()> afterFrame;
    // Called right after the frame was handed to the screen (the window backend
    // only; benchmarks of what the player sees).
    std::function<void()> afterPresent;
};

}  // namespace mivo
