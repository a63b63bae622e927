#pragma once
// The gameplay scene's tuning values: note speed, lane offset, long-note step and
// score, cat scaling, lives, rewind, start delay, theme, colours and skins.
//
// Most values live in the settings store and are read from it at every access
// (the static properties below), so a change made on the settings screen or in a
// tuning panel reaches the next reader at once. A few are copied from the store
// when the object wakes (theme, the two lane colours, the log level) and change
// only through their setters or when the scene is loaded again. The rest are
// plain fields the scene sets.
//
// One object in the gameplay scene, created with it. On its first frame it places
// every screen-proportional object (IScreenPercentagePosition), finds the sync bar
// and raises OnFinishReadingValues once, after which readers may use everything.

#include <memory>
#include <string>
#include <vector>

#include "chart/note_theme.h"
#include "chart/screen_percentage_position.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace mivo {

class GameplaySceneTesterSetting : public Component {
public:
    enum class ArtTheme : int { Donut = 0, Icecream = 1, Candy = 2, Outline_Candy = 3 };
    // Mind the order: the right cat is 0 and the left cat 1.
    enum class CatIndex : int { Right = 0, Left = 1, None = 2 };
    // Also the index into the brown / pink sprite and effect lists of a theme.
    enum class ThemeColor : int { Brown = 0, Pink = 1 };
    // An index into the cat characters (SettingManager::CharacterSkinIds).
    enum class CatSkin : int {};

    // The live object of the gameplay scene, or null (before the scene wakes, after
    // it is destroyed). A second copy destroys its own object and never becomes it.
    static GameplaySceneTesterSetting* Instance();

    // Raised once per object on its first frame, after the sync bar is found and the
    // screen-proportional objects are placed. Listeners (note generator, floor
    // effects, health, cat steering and scaling) subscribe while enabled.
    static inline Event<> OnFinishReadingValues;
    // Raised by SetTestSyncEnabled with the new value (tuning panels listen).
    static inline Event<bool> onTestSyncStatusChanged;

    // --- Values read from the settings store at every access ------------------
    // Each setter writes the same setting its getter reads (a value equal to the
    // default deletes the stored key: that is the store's rule).
    static float NotesMoveSpeed();  // MoveSpeed, world units / s, default 6.5
    static void SetNotesMoveSpeed(float value);
    static float Offset();  // LaneOffset, world units, default 1.55
    static void SetOffset(float value);
    static float TimeDelayPlaySong();  // StartDelay, s, default 1.0
    static void SetTimeDelayPlaySong(float value);
    static float LongNoteTimestep();  // TimeStep, s, default 0.25
    static void SetLongNoteTimestep(float value);
    static int LongNoteScorePerTimestep();  // ScorePerStep, default 3
    static void SetLongNoteScorePerTimestep(int value);
    static int StacksPerScoreStep();  // read only, default 5
    static float NoteScale();         // default 1.0
    static void SetNoteScale(float value);
    static float CatScreenPercentage();  // CatHeightPercentage, fraction of the screen height, default 0.4
    static void SetCatScreenPercentage(float value);
    static float RewindTime();  // s, default 1.0
    static void SetRewindTime(float value);
    static int LifeCount();  // default 3
    static void SetLifeCount(int value);
    static float InvincibleTime();  // s, default 0; above 9.9 the last-note marker plays invincible
    static void SetInvincibleTime(float value);
    static float TouchSensitivity();  // read only, default 3.5
    static float MAX_SCALE();         // MaxCatScale, default 1.2
    static void SetMAX_SCALE(float value);
    static float ScaleTimeout();  // s, default 0.5
    static void SetScaleTimeout(float value);
    static int HitTimeToMax();  // MaxScaleHitCount, default 5
    static void SetHitTimeToMax(int value);
    static float TweenTime();  // s, default 0.5
    static void SetTweenTime(float value);
    static bool IsScaleCollider();  // ScaleCollider, default true
    static void SetIsScaleCollider(bool value);
    static bool TestSyncEnabled();               // TestSync, default false
    static void SetTestSyncEnabled(bool value);  // also raises onTestSyncStatusChanged(value)
    static bool CandyHaveBase();                 // CandyThemeBase, no default (reads as false)
    static void SetCandyHaveBase(bool value);
    static CatSkin LeftCatSkin();  // default 0, the first character
    static void SetLeftCatSkin(CatSkin value);
    static CatSkin RightCatSkin();  // default 1, the second character
    static void SetRightCatSkin(CatSkin value);
    // Read accessors only: no gameplay computation uses them yet.
    static float Latency();
    static bool PrintDebug();

    // --- Values copied from the store when the object wakes -------------------
    ArtTheme Theme() const { return m_theme; }
    void SetTheme(ArtTheme theme) { m_theme = theme; }
    ThemeColor LeftObjectColor() const { return m_leftObjectColor; }
    ThemeColor RightObjectColor() const { return m_rightObjectColor; }
    // The configured log level as an integer LogLevel value.
    int LogLevel() const { return m_logLevel; }
    void SetLogLevel(int level) { m_logLevel = level; }

    // --- Plain fields the scene sets ------------------------------------------
    float leftPointX = -5;   // world x of the play field's left edge
    float middlePointX = 0;  // world x of the line between the two cats' halves
    float rightPointX = 5;   // world x of the play field's right edge
    bool isScalingUpperBodies = true;
    bool scaleByHit = true;
    float scaleTimeToMax = 5;  // s to reach the largest scale

    // The note themes of the scene (not owned; any may be null until themes exist).
    const NoteThemeSO* DefaultTheme = nullptr;
    const NoteThemeSO* IcecreamTheme = nullptr;
    const NoteThemeSO* DonutTheme = nullptr;
    const NoteThemeSO* CandyTheme = nullptr;
    const NoteThemeSO* CandyThemeNoBase = nullptr;
    const NoteThemeSO* OutlineCandyTheme = nullptr;

    float LeftPointX() const { return leftPointX; }
    float MiddlePointX() const { return middlePointX; }
    float RightPointX() const { return rightPointX; }
    bool IsScalingUpperBodies() const { return isScalingUpperBodies; }
    bool IsScalingLowerBodies() const { return !isScalingUpperBodies; }
    void SetIsScalingLowerBodies(bool value) { isScalingUpperBodies = !value; }
    bool ScaleByHit() const { return scaleByHit; }
    float ScaleTimeToMax() const { return scaleTimeToMax; }
    float MIN_SCALE() const { return m_minScale; }
    // Also writes the value to the persistent store under "Min Scale" (kept for
    // the tuning panel's history; nothing reads it back).
    void SetMIN_SCALE(float value);

    // --- Queries ----------------------------------------------------------------
    // The active note theme: Donut, Icecream, Outline_Candy give their theme;
    // Candy gives CandyTheme when CandyHaveBase(), else CandyThemeNoBase; any other
    // value DefaultTheme. Called by notes, floor effects, cat collision and effects.
    const NoteThemeSO* GetTheme() const;
    // Left -> the left colour, Right -> the right colour; anything else logs
    // "Invalid index" (Error) and gives the left colour.
    ThemeColor GetLaneColorOfOneCat(CatIndex catIndex) const;
    // The skin name (the character's id, "mocha") of the left cat when isLeft,
    // else of the right one. A stored skin outside the character list logs
    // "<object> cannot find cat skin name" (Warning) and gives the empty text.
    // Called by the skin screen.
    std::string GetLeftCatSkinName(bool isLeft) const;
    // World y of the sync bar (the object tagged "SyncBar", found on the first
    // frame). Without one: logs "Missing reference bar in <object>" (Error) and
    // gives -1. Called by the note generator, note movement and long notes.
    float GetSyncPositionY() const;

    // Every live screen-proportional object placed for CatScreenPercentage: on the
    // scene's first frame, and again by the relayout after the screen changed size.
    void PlaceScreenPercentageObjects();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Subscription m_provided;  // its place in the engine's services: Instance()
    void CopyStoredValues();

    ArtTheme m_theme = ArtTheme::Icecream;
    ThemeColor m_leftObjectColor = ThemeColor::Brown;
    ThemeColor m_rightObjectColor = ThemeColor::Pink;
    int m_logLevel = 0;
    float m_minScale = 1.0f;
    Transform* m_syncBar = nullptr;
    // Sync bar's object, to notice it being destroyed before a read.
    std::weak_ptr<const bool> m_syncBarAlive;
};

}  // namespace mivo
