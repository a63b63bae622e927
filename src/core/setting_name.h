#pragma once
// Every persisted setting of the game. The text of a name ("MoveSpeed") is its
// key in the key-value store, and the numbers are referred to by saved data and
// the settings screen's layout: never rename or renumber, only append.

#include <cstdint>
#include <string_view>

namespace mivo {

enum class SettingName : std::int32_t {
    Sound = 0,
    Music = 1,
    Vibration = 2,
    StartDelay = 3,
    Theme = 4,
    MoveSpeed = 5,
    TimeStep = 6,
    ScorePerStep = 7,
    LaneOffset = 8,
    NoteScale = 9,
    Latency = 10,
    InvincibleTime = 11,
    CatHeightPercentage = 12,
    LifeCount = 13,
    RewindTime = 14,
    MaxCatScale = 15,
    ScaleTimeout = 16,
    MaxScaleHitCount = 17,
    TweenTime = 18,
    ScaleCollider = 19,
    TestSync = 20,
    StacksPerScoreStep = 21,
    TouchSensitivity = 22,
    LeftObjectColor = 23,
    RightObjectColor = 24,
    MissedNoteSpeedAccelerator = 25,
    AdminMode = 26,
    LeftCatSkin = 27,
    RightCatSkin = 28,
    CandyThemeBase = 29,
    EditorRequiredTouches = 30,
    NativeFileBrowser = 31,
    TutorialPassed = 32,
    TutorialDuration = 33,
    RemoveAds = 34,
    ShowPerformanceStats = 35,
    ContentDirection = 36,
    ShowDebugLogs = 37,
    ShowSongTime = 38,
    LogLevel = 39,
    PrintDebug = 40,
    SongSelectionUx = 41,
    LeftCharacter = 42,
    RightCharacter = 43,
    UnlockAllItems = 44,
    UnlockAllSongs = 45,
    ShowGameUI = 46,
    WeddingTheme = 47,
    LagSimulator = 48,
    // The player's choice to send usage events (1) or none at all (0).
    Analytics = 49,
    // Loudness of the song and of the interface sounds, 0..1, under the on / off
    // choices Music and Sound.
    MusicVolume = 50,
    SoundVolume = 51,
};

inline constexpr int kSettingNameCount = 52;

constexpr bool IsKnownSettingName(SettingName name) {
    const auto value = static_cast<std::int32_t>(name);
    return value >= 0 && value < kSettingNameCount;
}

// The enumeration name, which is also the storage key; "?" for a value outside
// the enumeration (a bug of the caller; SettingManager refuses such names).
constexpr std::string_view SettingNameText(SettingName name) {
    switch (name) {
        case SettingName::Sound: return "Sound";
        case SettingName::Music: return "Music";
        case SettingName::Vibration: return "Vibration";
        case SettingName::StartDelay: return "StartDelay";
        case SettingName::Theme: return "Theme";
        case SettingName::MoveSpeed: return "MoveSpeed";
        case SettingName::TimeStep: return "TimeStep";
        case SettingName::ScorePerStep: return "ScorePerStep";
        case SettingName::LaneOffset: return "LaneOffset";
        case SettingName::NoteScale: return "NoteScale";
        case SettingName::Latency: return "Latency";
        case SettingName::InvincibleTime: return "InvincibleTime";
        case SettingName::CatHeightPercentage: return "CatHeightPercentage";
        case SettingName::LifeCount: return "LifeCount";
        case SettingName::RewindTime: return "RewindTime";
        case SettingName::MaxCatScale: return "MaxCatScale";
        case SettingName::ScaleTimeout: return "ScaleTimeout";
        case SettingName::MaxScaleHitCount: return "MaxScaleHitCount";
        case SettingName::TweenTime: return "TweenTime";
        case SettingName::ScaleCollider: return "ScaleCollider";
        case SettingName::TestSync: return "TestSync";
        case SettingName::StacksPerScoreStep: return "StacksPerScoreStep";
        case SettingName::TouchSensitivity: return "TouchSensitivity";
        case SettingName::LeftObjectColor: return "LeftObjectColor";
        case SettingName::RightObjectColor: return "RightObjectColor";
        case SettingName::MissedNoteSpeedAccelerator: return "MissedNoteSpeedAccelerator";
        case SettingName::AdminMode: return "AdminMode";
        case SettingName::LeftCatSkin: return "LeftCatSkin";
        case SettingName::RightCatSkin: return "RightCatSkin";
        case SettingName::CandyThemeBase: return "CandyThemeBase";
        case SettingName::EditorRequiredTouches: return "EditorRequiredTouches";
        case SettingName::NativeFileBrowser: return "NativeFileBrowser";
        case SettingName::TutorialPassed: return "TutorialPassed";
        case SettingName::TutorialDuration: return "TutorialDuration";
        case SettingName::RemoveAds: return "RemoveAds";
        case SettingName::ShowPerformanceStats: return "ShowPerformanceStats";
        case SettingName::ContentDirection: return "ContentDirection";
        case SettingName::ShowDebugLogs: return "ShowDebugLogs";
        case SettingName::ShowSongTime: return "ShowSongTime";
        case SettingName::LogLevel: return "LogLevel";
        case SettingName::PrintDebug: return "PrintDebug";
        case SettingName::SongSelectionUx: return "SongSelectionUx";
        case SettingName::LeftCharacter: return "LeftCharacter";
        case SettingName::RightCharacter: return "RightCharacter";
        case SettingName::UnlockAllItems: return "UnlockAllItems";
        case SettingName::UnlockAllSongs: return "UnlockAllSongs";
        case SettingName::ShowGameUI: return "ShowGameUI";
        case SettingName::WeddingTheme: return "WeddingTheme";
        case SettingName::LagSimulator: return "LagSimulator";
        case SettingName::Analytics: return "Analytics";
        case SettingName::MusicVolume: return "MusicVolume";
        case SettingName::SoundVolume: return "SoundVolume";
    }
    return "?";
}

// When a row of the settings screen is shown. The store holds no rows; the
// screen's layout marks each of its rows with one of these.
enum class AdvancedVisibility : std::int32_t {
    AlwaysVisible = 0,
    ShowOnAdvanced = 1,  // only while admin mode is on
    HideOnAdvanced = 2,  // only while admin mode is off
    AlwaysHidden = 3,
};

}  // namespace mivo
