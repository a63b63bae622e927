#pragma once
// The controller of the gameplay scene "Main": finds the two cats, decides when
// play may start or go on (a finger on each half of the screen once the game is
// ready), holds the lives of the current song and applies the lives rule when a
// note falls past the floor, remembers the last note eaten, and shows the
// completion effect. The shop moves (cats and shelves to the shop position) are
// ready for the shop screen: OnShopOpen / OnShopClose / the swipe handlers.
//
// One live instance per loaded scene (not kept across loads).
#include <string>
#include <vector>
#include "chart/note_data.h"
#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/routines/routine_handle.h"

namespace mivo {

class EatableObject;
class GameObject;
class LifeManager;

class GameplaySceneManager : public Component {
public:
    static GameplaySceneManager* Instance();
    // Raised after the cats were found.
    static inline Event<> OnFindObjectsFinish;

    // Set by the scene.
    LifeManager* lifeManager = nullptr;
    GameObject* completedVfx = nullptr;
    std::string completedSfx;  // sound name, played through the sound service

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

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Private members are the implementer's to change.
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
