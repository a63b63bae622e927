/*
 * Serves the gameplay scene's tuning values and what follows from them: the note theme, a cat's
 * lane colour and skin name, the sync bar's height. The static accessors go to SettingManager on
 * each call and need no live object, while theme, lane colours and log level are fields that
 * CopyStoredValues fills and that do not follow later store changes. Awake claims the service
 * place and makes those copies; Start then places the screen-proportional objects, finds the sync
 * bar and raises OnFinishReadingValues. GetSyncPositionY therefore has a bar to read only from
 * Start on, and OnDestroy gives the service place back.
 */
#include "chart/gameplay_scene_tester_setting.h"

#include <string>
#include <vector>

#include "core/game_system.h"
#include "core/log_level.h"
#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/store/key_value_store.h"

namespace mivo {
namespace {

// Must equal the number of ArtTheme enumerators, which run without gaps from 0 (Donut) to 3
// (Outline_Candy). A theme added to the enum without raising this would be refused by
// CopyStoredValues.
constexpr int kThemeCount = 4;
// Tied in the same way to ThemeColor: 0 is Brown, 1 is Pink.
constexpr int kColorCount = 2;
// SetMIN_SCALE hands this key straight to the engine's store instead of going through
// SettingManager.
constexpr const char* kMinScaleKey = "Min Scale";

// A stored colour outside Brown / Pink would index past the two sprite sets of a
// theme later; it is replaced here, once, with a line naming the setting.
GameplaySceneTesterSetting::ThemeColor ReadColor(SettingName name, const char* label,
                                                 GameplaySceneTesterSetting::ThemeColor fallback) {
    // Kept as an int until the range is checked, because a cast to the enum would accept any
    // number silently.
    const int stored = SettingManager::GetInt(name);
    if (stored < 0 || stored >= kColorCount) {
        GameSystem::Log(
            std::string(label) + " " + std::to_string(stored) + " is unavailable, change to the default colour",
            LogLevel::Warning);
        // Only the returned value is corrected. The setting itself is not rewritten, so a stored 2
        // gives the same warning each time an object wakes.
        return fallback;
    }
    return static_cast<GameplaySceneTesterSetting::ThemeColor>(stored);
}

}  // namespace

GameplaySceneTesterSetting* GameplaySceneTesterSetting::Instance() { return LiveService<GameplaySceneTesterSetting>(); }

// --- Store-backed values ---------------------------------------------------------

float GameplaySceneTesterSetting::NotesMoveSpeed() { return SettingManager::GetFloat(SettingName::MoveSpeed); }
// The store-backed setters pass their value on as given, with no range check here. Each pair must
// keep the same SettingName and the same value type (Float, Int or Bool) in getter and setter.
void GameplaySceneTesterSetting::SetNotesMoveSpeed(float value) {
    SettingManager::SetFloat(SettingName::MoveSpeed, value);
}
float GameplaySceneTesterSetting::Offset() { return SettingManager::GetFloat(SettingName::LaneOffset); }
void GameplaySceneTesterSetting::SetOffset(float value) { SettingManager::SetFloat(SettingName::LaneOffset, value); }
float GameplaySceneTesterSetting::TimeDelayPlaySong() { return SettingManager::GetFloat(SettingName::StartDelay); }
void GameplaySceneTesterSetting::SetTimeDelayPlaySong(float value) {
    SettingManager::SetFloat(SettingName::StartDelay, value);
}
float GameplaySceneTesterSetting::LongNoteTimestep() { return SettingManager::GetFloat(SettingName::TimeStep); }
void GameplaySceneTesterSetting::SetLongNoteTimestep(float value) {
    SettingManager::SetFloat(SettingName::TimeStep, value);
}
int GameplaySceneTesterSetting::LongNoteScorePerTimestep() { return SettingManager::GetInt(SettingName::ScorePerStep); }
void GameplaySceneTesterSetting::SetLongNoteScorePerTimestep(int value) {
    SettingManager::SetInt(SettingName::ScorePerStep, value);
}
int GameplaySceneTesterSetting::StacksPerScoreStep() { return SettingManager::GetInt(SettingName::StacksPerScoreStep); }
float GameplaySceneTesterSetting::NoteScale() { return SettingManager::GetFloat(SettingName::NoteScale); }
void GameplaySceneTesterSetting::SetNoteScale(float value) { SettingManager::SetFloat(SettingName::NoteScale, value); }
float GameplaySceneTesterSetting::CatScreenPercentage() {
    return SettingManager::GetFloat(SettingName::CatHeightPercentage);
}
// Writing the fraction moves nothing by itself; objects follow it when
// PlaceScreenPercentageObjects next runs.
void GameplaySceneTesterSetting::SetCatScreenPercentage(float value) {
    SettingManager::SetFloat(SettingName::CatHeightPercentage, value);
}
float GameplaySceneTesterSetting::RewindTime() { return SettingManager::GetFloat(SettingName::RewindTime); }
void GameplaySceneTesterSetting::SetRewindTime(float value) {
    SettingManager::SetFloat(SettingName::RewindTime, value);
}
int GameplaySceneTesterSetting::LifeCount() { return SettingManager::GetInt(SettingName::LifeCount); }
void GameplaySceneTesterSetting::SetLifeCount(int value) { SettingManager::SetInt(SettingName::LifeCount, value); }
float GameplaySceneTesterSetting::InvincibleTime() { return SettingManager::GetFloat(SettingName::InvincibleTime); }
void GameplaySceneTesterSetting::SetInvincibleTime(float value) {
    SettingManager::SetFloat(SettingName::InvincibleTime, value);
}
float GameplaySceneTesterSetting::TouchSensitivity() { return SettingManager::GetFloat(SettingName::TouchSensitivity); }
float GameplaySceneTesterSetting::MAX_SCALE() { return SettingManager::GetFloat(SettingName::MaxCatScale); }
void GameplaySceneTesterSetting::SetMAX_SCALE(float value) {
    SettingManager::SetFloat(SettingName::MaxCatScale, value);
}
float GameplaySceneTesterSetting::ScaleTimeout() { return SettingManager::GetFloat(SettingName::ScaleTimeout); }
void GameplaySceneTesterSetting::SetScaleTimeout(float value) {
    SettingManager::SetFloat(SettingName::ScaleTimeout, value);
}
int GameplaySceneTesterSetting::HitTimeToMax() { return SettingManager::GetInt(SettingName::MaxScaleHitCount); }
void GameplaySceneTesterSetting::SetHitTimeToMax(int value) {
    SettingManager::SetInt(SettingName::MaxScaleHitCount, value);
}
float GameplaySceneTesterSetting::TweenTime() { return SettingManager::GetFloat(SettingName::TweenTime); }
void GameplaySceneTesterSetting::SetTweenTime(float value) { SettingManager::SetFloat(SettingName::TweenTime, value); }
bool GameplaySceneTesterSetting::IsScaleCollider() { return SettingManager::GetBool(SettingName::ScaleCollider); }
void GameplaySceneTesterSetting::SetIsScaleCollider(bool value) {
    SettingManager::SetBool(SettingName::ScaleCollider, value);
}
bool GameplaySceneTesterSetting::TestSyncEnabled() { return SettingManager::GetBool(SettingName::TestSync); }
void GameplaySceneTesterSetting::SetTestSyncEnabled(bool value) {
    // Stored before the event is raised, so a listener that calls TestSyncEnabled() instead of
    // using the argument also gets the new value.
    SettingManager::SetBool(SettingName::TestSync, value);
    onTestSyncStatusChanged.Raise(value);
}
bool GameplaySceneTesterSetting::CandyHaveBase() { return SettingManager::GetBool(SettingName::CandyThemeBase); }
void GameplaySceneTesterSetting::SetCandyHaveBase(bool value) {
    SettingManager::SetBool(SettingName::CandyThemeBase, value);
}
GameplaySceneTesterSetting::CatSkin GameplaySceneTesterSetting::LeftCatSkin() {
    // The cast is not checked against the character list, so a caller that indexes with the result
    // must check it first, as GetLeftCatSkinName does.
    return static_cast<CatSkin>(SettingManager::GetInt(SettingName::LeftCatSkin));
}
void GameplaySceneTesterSetting::SetLeftCatSkin(CatSkin value) {
    SettingManager::SetInt(SettingName::LeftCatSkin, static_cast<int>(value));
}
GameplaySceneTesterSetting::CatSkin GameplaySceneTesterSetting::RightCatSkin() {
    return static_cast<CatSkin>(SettingManager::GetInt(SettingName::RightCatSkin));
}
void GameplaySceneTesterSetting::SetRightCatSkin(CatSkin value) {
    SettingManager::SetInt(SettingName::RightCatSkin, static_cast<int>(value));
}
float GameplaySceneTesterSetting::Latency() { return SettingManager::GetFloat(SettingName::Latency); }
bool GameplaySceneTesterSetting::PrintDebug() { return SettingManager::GetBool(SettingName::PrintDebug); }

// --- Plain fields ----------------------------------------------------------------

void GameplaySceneTesterSetting::SetMIN_SCALE(float value) {
    // The field is set before the store is looked for, so MIN_SCALE() gives the new value even
    // when the write below is skipped.
    m_minScale = value;
    Engine* engine = Engine::Current();
    // Covers both no running engine and an engine without a store; Store() is reached only after
    // both tests pass.
    if (!engine || !engine->HasStore()) {
        // The mivo:: prefix is needed inside this class, where the plain name LogLevel finds the
        // member function LogLevel() and not the enum. ReadColor is outside the class and does
        // without it.
        GameSystem::Log("No persistent store: \"" + std::string(kMinScaleKey) + "\" not written",
                        mivo::LogLevel::Warning);
        return;
    }
    engine->Store().SetFloat(kMinScaleKey, value);
}

// --- Queries ---------------------------------------------------------------------

const NoteThemeSO* GameplaySceneTesterSetting::GetTheme() const {
    switch (m_theme) {
        case ArtTheme::Donut:
            return DonutTheme;
        case ArtTheme::Icecream:
            return IcecreamTheme;
        case ArtTheme::Candy:
            // CandyHaveBase() reads the store on each call, so switching that setting changes the
            // result at once, although m_theme itself is only a copy.
            return CandyHaveBase() ? CandyTheme : CandyThemeNoBase;
        case ArtTheme::Outline_Candy:
            return OutlineCandyTheme;
    }
    // Reached only by a value outside the four enumerators, which SetTheme would store unchecked.
    // The theme pointers may be null, and whichever is chosen is returned as it is, with no
    // fallback to another theme.
    return DefaultTheme;
}

GameplaySceneTesterSetting::ThemeColor GameplaySceneTesterSetting::GetLaneColorOfOneCat(CatIndex catIndex) const {
    switch (catIndex) {
        case CatIndex::Left:
            return m_leftObjectColor;
        case CatIndex::Right:
            return m_rightObjectColor;
        // None leaves the switch and shares the error path below with any number cast from outside
        // the enum.
        case CatIndex::None:
            break;
    }
    GameSystem::Log("Invalid index", mivo::LogLevel::Error);
    return m_leftObjectColor;
}

std::string GameplaySceneTesterSetting::GetLeftCatSkinName(bool isLeft) const {
    const int skin = static_cast<int>(isLeft ? LeftCatSkin() : RightCatSkin());
    const std::vector<std::string>& skins = SettingManager::CharacterSkinIds();
    // Compared as int so that a negative index is caught before the conversion to size_t, where -1
    // would become a huge number. With four characters, 0 to 3 pass and 4 is refused.
    if (skin < 0 || skin >= static_cast<int>(skins.size())) {
        GameSystem::Log(GetGameObject().Name() + " cannot find cat skin name", mivo::LogLevel::Warning);
        return {};
    }
    return skins[static_cast<std::size_t>(skin)];
}

float GameplaySceneTesterSetting::GetSyncPositionY() const {
    // The pointer is null until Start has found a bar, and it would dangle once the bar's object
    // is destroyed. The expired token reveals the second case, so both tests must come before the
    // pointer is used.
    if (!m_syncBar || m_syncBarAlive.expired()) {
        GameSystem::Log("Missing reference bar in " + GetGameObject().Name(), mivo::LogLevel::Error);
        return -1;
    }
    // Read from the transform at each call, so a bar that has moved since Start gives its present
    // height.
    return m_syncBar->Position().y;
}

// --- Lifecycle ---------------------------------------------------------------------

void GameplaySceneTesterSetting::Awake() {
    // The registration is held in m_provided, which OnDestroy resets to release it.
    if (!ProvideSelf(*this, m_provided)) {
        // The copy goes, but still reads its values, so a reader holding it by
        // mistake sees the same store as the live one.
        GetGameObject().GetWorld().Destroy(GetGameObject());
    }
    CopyStoredValues();
}

void GameplaySceneTesterSetting::Start() {
    // Placement waits for the first frame: the scene builder wakes each object as
    // it makes it, so at Awake the objects built after this one do not exist yet.
    PlaceScreenPercentageObjects();
    // With no tagged object both members stay empty and the event below is still raised; the
    // missing bar is reported later, by GetSyncPositionY.
    if (GameObject* bar = GetGameObject().GetWorld().FindWithTag("SyncBar")) {
        // Pointer and token must be set from the same object, since the token is the only sign
        // that the pointer may still be used.
        m_syncBar = &bar->GetTransform();
        m_syncBarAlive = bar->AliveToken();
    }
    // Start runs once per object, so disabling and enabling never raises it again.
    OnFinishReadingValues.Raise();
}

void GameplaySceneTesterSetting::OnDestroy() {
    // Gives up the place so the copy in a reloaded scene takes over.
    m_provided.Reset();
}

void GameplaySceneTesterSetting::CopyStoredValues() {
    const int storedTheme = SettingManager::GetInt(SettingName::Theme);
    if (storedTheme < 0 || storedTheme >= kThemeCount) {
        GameSystem::Log("theme is unavailable, change to theme_default", mivo::LogLevel::Warning);
        m_theme = ArtTheme::Icecream;
    } else {
        // Only 0 to 3 get here, so the cast yields a named theme: a stored 2 becomes Candy.
        m_theme = static_cast<ArtTheme>(storedTheme);
    }
    // The two fallbacks differ on purpose of telling the cats apart: if both stored colours are
    // out of range, left is Brown and right is Pink.
    m_leftObjectColor = ReadColor(SettingName::LeftObjectColor, "LeftObjectColor", ThemeColor::Brown);
    m_rightObjectColor = ReadColor(SettingName::RightObjectColor, "RightObjectColor", ThemeColor::Pink);
    // Taken over without a range check and kept as a plain int, so code that casts it to the enum
    // must allow for other numbers.
    m_logLevel = SettingManager::GetInt(SettingName::LogLevel);
}

void GameplaySceneTesterSetting::PlaceScreenPercentageObjects() {
    // The list is not kept: its objects may be destroyed later, and nothing places
    // them again. The scan hands out live components only, so none can be missing.
    const std::vector<IScreenPercentagePosition*> affectedObjects =
        GetGameObject().GetWorld().FindObjectsOfType<IScreenPercentagePosition>();
    // Read once before the loop, so all objects of one pass are placed for the same fraction.
    const float percentage = CatScreenPercentage();
    for (IScreenPercentagePosition* object : affectedObjects) object->SetPosition(percentage);
}

}  // namespace mivo
