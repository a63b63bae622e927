#pragma once
// The start-up scene "Splash" as the program builds it: the game's name, a
// progress bar and the SplashScene controller that brings up the services and
// then loads the next scene.
//
// A start straight into the game (--song, --demo, --calibrate, --no-splash)
// still passes through it, with a loading time of 0: the services start in the
// same order, and the next scene loads at the end of the first frame.

#include <string>

namespace mivo {

class Engine;

struct SplashOptions {
    std::string nextScene = "Main";
    float loadingSeconds = 2.0f;
};

void RegisterSplashScene(Engine& engine, const SplashOptions& options);
// Registers the splash and asks for it as the first scene (after the app services
// are made): how the program, and every test that starts the game as it does, begins.
void StartWithSplash(Engine& engine, const SplashOptions& options);

}  // namespace mivo
