/*
 * Plays interface sounds through a recording audio device and checks what reaches it. A static
 * call on SoundManager finds the current manager, takes the clip name from its fields, resolves
 * that to a file in the asset folder and hands the path to the device with a volume. The sound
 * option decides whether anything is sent, and the player's volume setting scales the manager's
 * own volume. No real audio is decoded: the clip files only have to exist.
 */
#include "core/sound_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui_system.h"
#include "services_fixture.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

// Records the one-shots; the music channel is not used by interface sounds.
class RecordingAudio final : public AudioDevice {
public:
    // One call to PlayOneShot, with the path and volume exactly as the device received them.
    struct Play {
        std::string path;
        float volume;
    };
    std::vector<Play> plays;
    // Counts calls to StopAllOneShots, which leave nothing in plays.
    int stops = 0;

    void RequestClip(const std::string&, AudioClipDone) override {}
    double ClipLength(AudioClipId) const override { return 0; }
    void ReleaseClip(AudioClipId) override {}
    void SetMusic(AudioClipId) override {}
    void PlayMusic() override {}
    void PauseMusic() override {}
    void ResumeMusic() override {}
    void StopMusic() override {}
    bool IsMusicPlaying() const override { return false; }
    double MusicPosition() const override { return 0; }
    void SetMusicPosition(double) override {}
    void SetMusicVolume(float) override {}
    float MusicVolume() const override { return 1; }
    void PlayOneShot(const std::string& absolutePath, float volume01) override { plays.push_back({absolutePath, volume01}); }
    void Update(double) override {}
    void StopAllOneShots() override { ++stops; }
};

// A packaged-asset folder with the interface clips.
class SoundFolder {
public:
    SoundFolder() {
        std::filesystem::create_directories(m_folder.Path() / "Sounds");
        for (const char* name : {"purchased", "equip", "meow", "new_item", "new_song", "click"}) {
            // The content is a stub, since the recording device never opens the files. The
            // temporary stream closes its file at the end of the statement, so the clip is
            // complete before anything looks for it.
            std::ofstream(m_folder.Path() / "Sounds" / (std::string(name) + ".wav")) << "RIFF";
        }
    }
    std::string Root() const { return m_folder.Path().string(); }
    // Adds the extension-bearing file name to the folder, whereas the manager is given names
    // without an extension.
    std::string PathOf(const std::string& file) const { return (m_folder.Path() / "Sounds" / file).string(); }

private:
    test_support::TempFolder m_folder;
};

// Has its own set-up and does not build on ServicesTest, because the engine here must be given the
// audio device and the resources when it is constructed.
class Sounds : public testing::Test {
protected:
    Sounds() {
        services_test::ResetClassWideServices();
        SettingManager::UseStore(store.get());
    }
    ~Sounds() override {
        // The engine goes first, while the store, the device and the resources it points to still
        // exist.
        engine.reset();
        services_test::ResetClassWideServices();
    }

    SoundManager& CreateManager(const std::string& objectName = "SoundManager") {
        // The component is awake before its clips are filled in, which works because they are read
        // when a sound is played.
        SoundManager& manager = engine->GetWorld().CreateObject(objectName).AddComponent<SoundManager>();
        manager.sfxPurchased = "Sounds/purchased";
        manager.sfxEquip = "Sounds/equip";
        manager.sfxMeow = "Sounds/meow";
        manager.sfxNewItem = "Sounds/new_item";
        manager.sfxNewSong = "Sounds/new_song";
        manager.volume = 0.8f;
        return manager;
    }
    std::vector<std::string> PlayedPaths() const {
        std::vector<std::string> paths;
        for (const auto& p : audio.plays) paths.push_back(p.path);
        return paths;
    }

    // The order of these members matters, as they are built from top to bottom: the resources need
    // the folder's path, and the engine takes pointers to the device, the resources and the store.
    SoundFolder folder;
    Resources resources{folder.Root()};
    RecordingAudio audio;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineServices{&audio, &resources, store.get()});
};

struct PlayCase {
    const char* label;
    // A plain function pointer, which fits the static methods and also a lambda without captures,
    // such as the one for playing by name.
    void (*play)();
    const char* file;
};

TEST_F(Sounds, EachNamedSoundPlaysItsOwnClipOnceAtTheManagersVolume) {
    CreateManager();
    const std::vector<PlayCase> cases = {
        {"purchased", &SoundManager::PlayPurchasedSfx, "purchased.wav"},
        {"equip", &SoundManager::PlayEquipSfx, "equip.wav"},
        {"meow", &SoundManager::PlayMeowSfx, "meow.wav"},
        {"new item", &SoundManager::PlayNewItemSfx, "new_item.wav"},
        {"new song", &SoundManager::PlayNewSongSfx, "new_song.wav"},
        {"any clip by name", [] { SoundManager::PlaySound("Sounds/click"); }, "click.wav"},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.label);
        audio.plays.clear();
        c.play();
        ASSERT_EQ(audio.plays.size(), 1u);
        // Compared as paths and not as strings, so a different separator style does not count as a
        // difference.
        EXPECT_EQ(std::filesystem::path(audio.plays[0].path), std::filesystem::path(folder.PathOf(c.file)));
        EXPECT_FLOAT_EQ(audio.plays[0].volume, 0.8f);
    }
}

TEST_F(Sounds, ThePlayersSoundVolumeScalesEverySound) {
    CreateManager();
    // The player's level and the volume expected at the device, which is the level times the
    // manager's 0.8: 0.5 gives 0.4. At level 0 the sound is still sent, with volume 0.
    const std::pair<float, float> cases[] = {{1.0f, 0.8f}, {0.5f, 0.4f}, {0.0f, 0.0f}};
    for (const auto& [level, heard] : cases) {
        audio.plays.clear();
        SettingManager::SetFloat(SettingName::SoundVolume, level);
        SoundManager::PlayMeowSfx();
        ASSERT_EQ(audio.plays.size(), 1u) << level;
        EXPECT_FLOAT_EQ(audio.plays[0].volume, heard) << level;
    }
}

TEST_F(Sounds, SoundsOverlapRatherThanCutEachOther) {
    CreateManager();
    SoundManager::PlayMeowSfx();
    SoundManager::PlayMeowSfx();
    SoundManager::PlayEquipSfx();
    // Three entries with nothing cleared in between: a repeat of the same clip is sent again and
    // not merged or skipped.
    EXPECT_EQ(audio.plays.size(), 3u);
}

TEST_F(Sounds, EverySoundIsSilentWhileTheSoundOptionIsOff) {
    CreateManager();
    SettingManager::SetBool(SettingName::Sound, false);
    for (void (*play)() : {&SoundManager::PlayPurchasedSfx, &SoundManager::PlayEquipSfx, &SoundManager::PlayMeowSfx,
                           &SoundManager::PlayNewItemSfx, &SoundManager::PlayNewSongSfx}) {
        play();
    }
    SoundManager::PlaySound("Sounds/click");
    // With the option off nothing is sent to the device, unlike a player volume of 0, where a
    // silent play still arrives.
    EXPECT_TRUE(audio.plays.empty());

    SettingManager::SetBool(SettingName::Sound, true);
    SoundManager::PlayMeowSfx();
    EXPECT_EQ(audio.plays.size(), 1u) << "turning the option back on is heard at once";
}

TEST_F(Sounds, WithoutAManagerNothingPlays) {
    // The static calls must be harmless before any manager exists: no play, no stop, no log line,
    // and no manager made on demand.
    ScopedLogCapture log;
    SoundManager::PlayMeowSfx();
    SoundManager::PlaySound("Sounds/click");
    SoundManager::StopAllSounds();
    EXPECT_TRUE(audio.plays.empty());
    EXPECT_EQ(audio.stops, 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Sounds, AMissingOrUnsetClipIsNamedInOneLineAndStaysSilent) {
    SoundManager& manager = CreateManager();
    // Sets up the second of two failures: a clip name that was never set, beside a name for which
    // no file exists. They are reported with different texts.
    manager.sfxMeow.clear();
    ScopedLogCapture log;
    SoundManager::PlaySound("Sounds/roar");
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Sounds/roar"));
    // Cleared so that the next count of one line belongs to the second failure alone.
    log.Clear();
    SoundManager::PlayMeowSfx();
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("no sound clip set"));
    EXPECT_TRUE(audio.plays.empty());
}

TEST_F(Sounds, StopAllSoundsStopsTheOneShotsEvenWithTheSoundOptionOff) {
    CreateManager();
    // The option holds back new sounds, but stopping must still work for those already playing.
    SettingManager::SetBool(SettingName::Sound, false);
    SoundManager::StopAllSounds();
    EXPECT_EQ(audio.stops, 1);
}

TEST_F(Sounds, TheFirstManagerIsKeptAcrossLoadsAndALaterCopyDestroysItself) {
    SoundManager& first = CreateManager();
    // Each load of this scene brings in another manager, so the first one is challenged twice. The
    // frame after each load lets it happen and lets the copy remove itself.
    engine->Scenes().Register("Main", [](World& world) { world.CreateObject("copy").AddComponent<SoundManager>(); });
    engine->Scenes().LoadScene("Main");
    engine->RunFrame(services_test::kFrame);
    engine->Scenes().LoadScene("Main");
    engine->RunFrame(services_test::kFrame);
    EXPECT_EQ(SoundManager::Instance(), &first);
    EXPECT_EQ(engine->GetWorld().FindByName("copy"), nullptr);
    SoundManager::PlayMeowSfx();
    // A surviving copy must not make the sound play twice.
    EXPECT_EQ(PlayedPaths().size(), 1u);
}

}  // namespace
}  // namespace mivo

namespace mivo {
namespace {

TEST_F(Sounds, UiClickSoundsPlayUnderTheSoundOption) {
    UiSystem ui(*engine);
    CreateManager();
    // The event carries the clip's resource name, in the same form PlaySound takes, and is heard
    // without a direct call to the manager.
    ui.SoundRequested.Raise("Sounds/click");
    ASSERT_EQ(audio.plays.size(), 1u);
    EXPECT_EQ(std::filesystem::path(audio.plays[0].path), std::filesystem::path(folder.PathOf("click.wav")));
    SettingManager::SetBool(SettingName::Sound, false);
    ui.SoundRequested.Raise("Sounds/click");
    // The count stays at the one play from before, so the second request was dropped by the
    // option.
    EXPECT_EQ(audio.plays.size(), 1u);
}

}  // namespace
}  // namespace mivo
