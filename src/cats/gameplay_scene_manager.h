#pragma once
// The controller of the gameplay scene "Main": finds the two cats, decides when
// play may start or go on (a finger on each half of the screen once the game is
// ready), holds the lives of the current song and applies the lives rule when a
// note falls past the floor, remembers the last note eaten, and shows the
// completion effect. The shop moves (cats and shelves to the shop position) are
// ready for the shop screen: OnShopOpen / OnShopClose / the swipe handlers.
//
// While it lives it answers StatesManager::CurrentLifes and IsTutorialRunning (the
// current song is the tutorial song), and while enabled it hears OnResetGame. In
// the tutorial a miss costs no life and always goes to Missed, and CurrentLifes
// answers at least 1, so the 2 s after it lead to Continue.
//
// Lives are counted afresh (LifeCount, icons rebuilt) at scene start, ActionPhase,
// Restart and ResetGame: the remote configuration may change LifeCount late.
//
// The start gate: a pointer-down of either half starts (StartPlaying, once) when
// the state is one of AllowedGameStatesToCheckInput, the input is open (0.5 s of
// real time after ActionPhase / Restart; the song player's OnRewindFinish after
// Continue / Resume / Revive) and both halves are pressed. What is held counts,
// whenever it began: the gate is also checked when the input opens and every
// frame while it is open, so a hold kept through a rewind starts play. A half is pressed
// while any of its pointers is down (its touch area's IsPressed when the scene
// has touch areas, else a count of its downs and ups).
//
// One live instance per loaded scene (not kept across loads).
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "cats/anim/cat_skin_data.h"
#include "chart/gameplay_scene_tester_setting.h"
#include "chart/note_data.h"
#include "chart/screen_percentage_position.h"
#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/engine/provider_slot.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/routines/routine_handle.h"

namespace mivo {

class CatSwipeControl;
class EatableObject;
class GameObject;
class LifeManager;
class Transform;

class GameplaySceneManager : public Component, public IScreenPercentagePosition {
public:
    using CatIndex = GameplaySceneTesterSetting::CatIndex;

    // Fraction of the screen height the cats stand at in the shop.
    static constexpr float SHOP_CAT_SCREEN_PCT = 0.8f;
    // Screen pixels of a shop swipe to world units of the character group.
    static constexpr float convertFactor = 0.0062f;
    static constexpr const char* tweenIdShop = "shop_tween";
    // Seconds (real time) of the shop moves.
    static constexpr float shopMoveSeconds = 0.2f;
    static constexpr float shopSwipeSettleSeconds = 0.1f;
    // Seconds (real time) after the tuning values place the cats before their play
    // heights are read (the placement settles first).
    static constexpr double updatePositionDelay = 0.1;
    // The states in which a touch of both halves may start or continue play.
    static constexpr GameState AllowedGameStatesToCheckInput[] = {GameState::ActionPhase, GameState::Continue,
                                                                  GameState::Restart, GameState::Revive,
                                                                  GameState::Resume};
    // The state is one in which a touch of both halves starts or continues play.
    static bool ChecksInputIn(GameState state);

    static GameplaySceneManager* Instance();
    // Raised after the cats were found.
    static inline Event<> OnFindObjectsFinish;
    // Raised when a note that fell past the floor cost a life (or, in the tutorial,
    // would have), with the world point where it left the field. A forgiven note
    // (one passing the floor again after a rewind) raises nothing.
    static inline Event<Vec2> OnNoteMissed;
    // True while a screen holds the start of play back (the count after a resume
    // from the pause window): both sides held do not start play until it answers
    // false, and then they do on the next frame. None: nothing holds it back.
    static inline ProviderSlot<bool()> StartHeldBack{"GameplaySceneManager::StartHeldBack"};

    // Set by the scene.
    LifeManager* lifeManager = nullptr;
    GameObject* completedVfx = nullptr;
    std::string completedSfx;  // sound name, played through the sound service

    // --- The shop (set by the scene once the shop exists; every step skips what is null)
    GameObject* leftCharacter = nullptr;
    GameObject* rightCharacter = nullptr;
    Transform* characterGroup = nullptr;  // parent of both characters
    Transform* leftShelf = nullptr;
    Transform* rightShelf = nullptr;
    GameObject* leftShelfHighlight = nullptr;
    GameObject* rightShelfHighlight = nullptr;
    // The left character's point that touches the shop table (a child of it).
    Transform* leftTableContact = nullptr;
    float deltaX = 3.0f;  // half the sideways travel of characterGroup in the shop
    float deltaY = -3.862222f;
    // Heard by the shop screen: switch its selection to a side without raising its
    // own switch event (SwitchToLeft(false) / SwitchToRight(false)), and play the
    // arrow animation for a side.
    static inline Event<bool> OnShopSwitchWithoutEvent;
    static inline Event<bool> OnShopShowArrowAnimation;

    // The floor hands over a note that fell past the cats during Playing: impact
    // sound (when sound is on), the note's OnCollidingWithFLoor, then the lives rule.
    void ObjectHitFloor(EatableObject& note);
    // Lives back to LifeCount, icons full.
    void ResetGame();

    int CurrentLifes() const { return m_currentLifes; }
    GameObject* GetLeftCat() const { return m_leftCat; }
    GameObject* GetRightCat() const { return m_rightCat; }
    const NoteData& LastEatenNoteData() const { return m_lastEatenNoteData; }
    bool ReadyForPlaying() const { return m_readyForPlaying; }
    bool IsPlaying() const { return m_isPlaying; }
    bool IsLeftActive() const { return m_isLeftActive; }
    bool IsRightActive() const { return m_isRightActive; }
    double LastMissedMidiTime() const { return m_lastMissedMidiTimeDouble; }
    double LastMissedRealTime() const { return m_lastMissedRealTimeDouble; }
    const std::vector<GameObject*>& Cats() const { return m_cats; }
    // The catalogue plays the tutorial song (SongManager::IsTutorialSong).
    static bool IsTutorialSong();

    // --- The shop ---------------------------------------------------------------------
    // The gameplay canvas, when the shop opens / closes.
    void OnShopOpen();
    void OnShopClose();
    // The shop screen's swipe between the two cats: start, move by d screen pixels
    // from the start, stop.
    void OnSwipeStart();
    void OnCharacterMove(float d);
    void OnSwipeStop();
    // The shop screen's selection changed (only heard in Shop).
    void OnCharacterSwitch(CatIndex selectedCat);
    void TurnOffShelfHighlights();
    // Puts a character's skin on the left (isLeft) or right cat: the result screen
    // and the skin screen call it. False when that cat or its skin setup is
    // missing, or the skin is unknown (the cat keeps its skin; logged).
    bool SetCharacter(const CatSkin& skin, bool isLeft, bool skipEffect = false);
    GameObject* GetCharacter(bool isLeft) const { return isLeft ? leftCharacter : rightCharacter; }
    // The tuning values place the screen-proportional objects: the play heights of
    // the left shelf and character are read 0.1 s (real time) later. The argument is
    // not used.
    void SetPosition(float catScreenPercentage) override;
    bool IsShopSetUp() const { return m_isSetUp; }
    float CatYInShop() const { return m_catYInShop; }
    float ShelfYShop() const { return m_shelfYShop; }
    float ShelfPosition() const { return m_shelfPosition; }
    float CharacterPosition() const { return m_characterPosition; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Subscription m_provided;  // its place in the engine's services: Instance()
    Subscription m_livesAnswer;
    Subscription m_tutorialAnswer;
    Subscription m_missedNotes;
    // Private members are the implementer's to change.
    void FindCats();
    void FindSwipeControls();
    void RestoreLives();
    void LoseLife(const NoteData& note, Vec2 where);
    bool IsForgiven(const NoteData& note, bool isLastNote) const;
    void OnGameStateChanged(GameState state);
    void StartCheckingInput();
    void StopCheckingInput();
    void OnPointerDown(bool isLeft);
    void OnPointerUp(bool isLeft);
    void TryStartPlaying();
    void OnRewindFinish();
    void SetUpShopHeights();
    void MoveGroupToCat(bool isLeft, float duration);
    void TweenWorldY(Transform* transform, float y, float duration);
    void SetCatMovementsEnabled(bool enabled);

    // The two touch areas, found at scene start; null when gone or disabled.
    CatSwipeControl* LiveControl(bool isLeft) const;
    struct FoundControl {
        CatSwipeControl* control = nullptr;
        std::weak_ptr<const bool> alive;
    };

    std::vector<GameObject*> m_cats;
    FoundControl m_leftControl;
    FoundControl m_rightControl;
    int m_leftDowns = 0;
    int m_rightDowns = 0;
    RoutineHandle m_waitToCheckInput;
    RoutineHandle m_updatePosition;
    bool m_isSetUp = false;
    float m_catYInShop = 0;
    float m_shelfYShop = 0;
    float m_tableContactLocalPositionFromCat = 0;
    float m_shelfPosition = 0;
    float m_characterPosition = 0;
    float m_leftShelfX = 0;
    float m_rightShelfX = 0;
    float m_startX = 0;
    int m_currentLifes = 0;
    double m_lastMissedMidiTimeDouble = 0;
    double m_lastMissedRealTimeDouble = -1;
    GameObject* m_leftCat = nullptr;
    GameObject* m_rightCat = nullptr;
    NoteData m_lastEatenNoteData;
    bool m_readyForPlaying = false;
    bool m_isPlaying = false;
    bool m_isLeftActive = false;
    bool m_isRightActive = false;
};

}  // namespace mivo
