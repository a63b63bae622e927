#pragma once
// The app bootstrap: the filtered game log, the configured log level, the check
// of this build's version against the stored one, and the two screen-ratio
// factors computed once at start-up.
//
// One live instance, on an object of the first scene, kept across scene loads; a
// later copy destroys its own object. The log and the static values work without
// any instance (class-wide services log before the first scene exists).
//
// Filter of Log(message, level) against the configured level:
//   Debug    written when the configured level is Debug or Verbose    (as Info)
//   Warning  written when the configured level is Warning or Verbose  (as Warning)
//   Error    written when the configured level is Error or Verbose    (as Error)
//   Verbose  written when the configured level is Verbose             (as Info)
//   None, or a value outside 1..4: always written                     (as Info)

#include <string_view>

#include "core/build_config.h"
#include "core/log_level.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace mivo {

class GameSystem : public Component {
public:
    static constexpr int refWidth = 1080;
    static constexpr int refHeight = 1920;
    static constexpr const char* CURRENT_VERSION = "current_version";
    static constexpr const char* LAST_VERSION = "last_version";

    // The game's log for every part of the game; see the filter above.
    static void Log(std::string_view message, LogLevel level);

    // The live bootstrap object, or null before the first scene / after it is gone.
    static GameSystem* Instance();

    // The level the filter compares against. The live instance sets it from the
    // setting LogLevel (LoadSettings); before that it is None. Tests and the
    // command line's --log-level set it directly; the next LoadSettings wins.
    static LogLevel ConfiguredLogLevel();
    static void SetConfiguredLogLevel(LogLevel level);

    // True when the game runs as a desktop build (our development build), false on
    // the phones: ads and touch-only paths check it.
    static bool IsEditor();

    // max(1080 / screen width, 1920 / screen height): screen pixels to canvas units,
    // as the UI canvases count them (CanvasUtil::ScaleFactorFor).
    static inline float canvasScale = 1.0f;
    // max(1, (width / height) / 0.5625): above 1 on screens wider than 9:16; the
    // lanes, the cats' steering limits and the shelves move outwards by ratioScale - 1.
    static inline float ratioScale = 1.0f;
    // The stored version before an upgrade was detected by Initialize (0 otherwise).
    static inline int lastVersion = 0;
    // buildConfig.buildVersion, once Initialize has run.
    static inline int currentVersion = 0;

    static bool IsInitialized();

    // The one-time start-up steps, called by the splash scene; later calls return
    // at once. 1) version check: when the stored "current_version" (0 when absent)
    // is below buildConfig.buildVersion, store it as "last_version", store the
    // build's version as "current_version" and commit the store to disk;
    // 2) LoadSettings follows OnSettingsChanged from now on; 3) the screen-ratio
    // factors from the engine's screen size, logged at Debug.
    void Initialize();
    // logLevel = the setting LogLevel; also becomes the configured level.
    void LoadSettings();
    // canvasScale and ratioScale from the engine's screen size: by Initialize, and
    // again by the gameplay relayout when the screen changes size.
    static void ComputeScreenFactors();

    // The configured level; its scene value (set before the object wakes) becomes
    // the default of the setting LogLevel.
    LogLevel logLevel = LogLevel::None;
    BuildConfig buildConfig;
    // The deployment's privacy-policy page (http or https), opened from the
    // settings; set by the app at start-up.
    std::string privacyPolicyAddress;

    // Back to the state of a fresh process (not initialised, factors 1, versions
    // 0, configured level None). For tests.
    static void ResetForTests();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Subscription m_provided;  // its place in the engine's services: Instance()

    Subscription m_settingsChanged;
};

}  // namespace mivo
