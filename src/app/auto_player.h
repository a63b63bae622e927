#pragma once
// The built-in player (`mivocats --autoplay`): two virtual fingers, one on each
// half of the screen, that steer each cat under the note it must eat next. It
// plays through the same input path a person uses (pointer down, drag, up on the
// platform input), so a run exercises the real touch areas, steering, start gate,
// eating and the lives rule.
//
// Each frame, for each cat: the next note is the active note of that cat's side
// with the earliest chart time that has not yet passed its mouth (a long note
// until its top has passed); the finger drags by exactly the distance that puts
// the cat's target on the note's x. When the game waits for the player (the first
// start, after a miss's rewind), the fingers are lifted and pressed again once the
// scene controller is ready, as a person would touch again. In every other state
// but Playing the fingers are off the screen: a pause, a replay or a quit are the
// player's (or the test's) to choose.
//
// Created in the scene before the touch areas, so its input reaches them in the
// same frame.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace mivo {

class CatMovement;
class EatableObject;

class AutoPlayer : public Component {
public:
    static constexpr int leftFingerId = 9001;
    static constexpr int rightFingerId = 9002;

    // Set by the scene.
    CatMovement* leftCat = nullptr;
    CatMovement* rightCat = nullptr;
    // Off: the fingers stay where they are (they still touch again when the game
    // waits for the player), so notes fall. Tests use it to make misses.
    bool steer = true;

    // The live player of the scene, or null.
    static AutoPlayer* Instance();

    // The note each cat heads for now (null: none on its side); for tests.
    const EatableObject* LeftTarget() const { return m_leftTarget; }
    const EatableObject* RightTarget() const { return m_rightTarget; }

protected:
    void Awake() override;
    void Update() override;
    // A disabled player lifts its fingers, as a person taking their hands away.
    void OnDisable() override;
    void OnDestroy() override;

private:
    Subscription m_provided;  // its place in the engine's services: Instance()
    struct Finger {
        int id = 0;
        bool down = false;
        Vec2 position;
    };
    // The next note of this cat's side, or null.
    const EatableObject* NextNote(bool leftSide, float mouthY) const;
    void Steer(Finger& finger, const CatMovement& cat, const EatableObject* target);
    void Press(Finger& finger, Vec2 at);
    void Lift(Finger& finger);
    bool GameWaitsForTouch() const;

    Finger m_left{leftFingerId, false, {}};
    Finger m_right{rightFingerId, false, {}};
    const EatableObject* m_leftTarget = nullptr;
    const EatableObject* m_rightTarget = nullptr;
    // Frames both fingers have been up while the game waits, so every press is a
    // fresh pointer-down the start gate sees.
    int m_liftedFrames = 0;
};

}  // namespace mivo
