#include "app/app_services.h"

#include <filesystem>
#include <memory>
#include <string>

#include "app/analytics_setup.h"
#include "app/command_line.h"
#include "app/economy_setup.h"
#include "catalogue/song_manager.h"
#include "cats/scores_manager.h"
#include "chart/mivo_midi_loader.h"
#include "core/application_manager.h"
#include "core/back_press_handler.h"
#include "core/game_system.h"
#include "core/lag_simulator.h"
#include "core/states_manager.h"
#include "core/setting_manager.h"
#include "core/sound_manager.h"
#include "core/startup_services.h"
#include "platform/engine/engine.h"
#include "platform/resources/resources.h"
#include "services/ads/ads_manager.h"
#include "services/ads/house_ad_provider.h"
#include "services/remote_config.h"
#include "ui/popup_setup.h"

namespace mivo {
namespace {

LogLevel LogLevelOf(const std::string& name) {
    if (name == "debug") return LogLevel::Debug;
    if (name == "warning") return LogLevel::Warning;
    if (name == "error") return LogLevel::Error;
    if (name == "verbose") return LogLevel::Verbose;
    return LogLevel::None;
}

// A relative file is taken from where the program was started.
std::string RemoteConfigSource(const CommandLine& options) {
    const std::string source = options.remoteConfig.value_or(MIVO_REMOTE_CONFIG_URL);
    if (source.empty() || source.find("://") != std::string::npos || Resources::IsAbsolutePath(source)) return source;
    return std::filesystem::absolute(source).string();
}

}  // namespace

void StartAppServices(Engine& engine, const CommandLine& options) {
    SettingManager::UseStore(&engine.Store());

    World& world = engine.GetWorld();
    GameObject& bootstrap = world.CreateObject("GameSystem");
    // Built inactive so that its scene values are in place when it wakes.
    bootstrap.SetActive(false);
    auto& system = bootstrap.AddComponent<GameSystem>();
    system.logLevel = LogLevelOf(options.logLevel);
    system.buildConfig.buildVersion = MIVO_BUILD_VERSION;
    system.buildConfig.buildDate = MIVO_BUILD_DATE;
    system.buildConfig.versionText = MIVO_VERSION_TEXT;
    system.privacyPolicyAddress = MIVO_PRIVACY_POLICY_URL;
    bootstrap.SetActive(true);
    world.KeepAcrossLoads(bootstrap);
    // The splash scene initialises it (and what follows it) in the start-up's order.

    // The start-up steps that later parts of the game provide, and the platform check.
    auto& startup = world.CreateObject("StartupServices").AddComponent<StartupServices>();
    if (options.headless) startup.UseServicesCheck(std::make_unique<AtOnceServicesCheck>());

    // The state machine, the chart reader and the score keeper live for the whole run; each keeps
    // itself across scene loads.
    world.CreateObject("StatesManager").AddComponent<StatesManager>();
    world.CreateObject("Mivo_MidiLoader").AddComponent<Mivo_MidiLoader>();
    world.CreateObject("ScoresManager").AddComponent<ScoresManager>();
    // Coins and the cat characters, read in the splash's first two steps.
    StartEconomy(engine, startup);
    // The song catalogue: its lists load over the first frames, then it chooses the
    // current song. It starts now, before the splash's step for it (where a second
    // call does nothing): a start straight into a song (no loading time) builds the
    // play field after one frame, and the song must be chosen by its first frames,
    // or its audio arrives after ActionPhase.
    GameObject& catalogueObject = world.CreateObject("SongManager");
    world.KeepAcrossLoads(catalogueObject);
    auto& songs = catalogueObject.AddComponent<SongManager>();
    songs.Initialize();
    startup.ProvideFor(StartupStep::Catalogue, catalogueObject, [&songs] { songs.Initialize(); });
    // The remote values: fetched when the splash reaches their step, from the
    // command line's source or else the build's address.
    GameObject& remoteObject = world.CreateObject("RemoteConfig");
    world.KeepAcrossLoads(remoteObject);
    auto& remote = remoteObject.AddComponent<RemoteConfig>();
    remote.UseSource(RemoteConfigSource(options));
    startup.ProvideFor(StartupStep::RemoteConfig, remoteObject, [&remote] { remote.Initialize(); });
    // The sound service plays interface and game effects; it obeys the Sound setting.
    auto& sounds = world.CreateObject("SoundManager").AddComponent<SoundManager>();
    sounds.sfxNewSong = "audio/sfx/new_song";
    sounds.sfxNewItem = "audio/sfx/new_item";
    // The frame-rate target and the app's pause signal; the back key's routing to
    // the topmost screen. Both keep themselves across scene loads.
    world.CreateObject("ApplicationManager").AddComponent<ApplicationManager>();
    world.CreateObject("BackPressHandler").AddComponent<BackPressHandler>();
    // The development switch that makes the frame rate jump (setting LagSimulator);
    // it sets the target back to 60 every frame while the setting is off.
    GameObject& lag = world.CreateObject("LagSimulator");
    lag.AddComponent<LagSimulator>();
    world.KeepAcrossLoads(lag);
    // Analytics events to the data folder's file and, when an address is set, the upload.
    StartAnalytics(engine, options, startup);
    // Notices, errors and questions in front of every screen; kept across scene loads.
    CreatePopupManager(engine);
    // Ads, on our own cards; the splash starts them once the platform services answered.
    GameObject& adsObject = world.CreateObject("AdsManager");
    world.KeepAcrossLoads(adsObject);
    auto& ads = adsObject.AddComponent<AdsManager>();
    ads.UseProvider(std::make_unique<HouseAdProvider>(engine));
    startup.ProvideFor(StartupStep::Ads, adsObject, [&ads] { ads.Initialize(); });
}

}  // namespace mivo
