#pragma once
// A horizontal swipe detector for one screen area (the shop's cat selection):
// one pointer at a time, held from its press to its release.
//
//   press    (isEnabled, no pointer held)  hold it, positions = the press position, onStart
//   move     (the held pointer)            lastPosition = poiterPosition, poiterPosition = e,
//                                          onMove(e.x - startPosition.x)
//   release  (the held pointer)            d = x of the last move's step (poiterPosition - lastPosition):
//                                          d >= maxSpeed  -> onSwipeRight, swipe sound
//                                          d < -maxSpeed  -> onSwipeLeft, swipe sound
//                                          else |e.x - startPosition.x| < minDeltaX -> onClick(startPosition),
//                                          click sound; else onStop
// Positions start at the press position, so a tap (no move) is a click, never a
// swipe. Screen pixels, origin bottom-left. Sounds go through the sound service,
// which keeps quiet while the Sound setting is off.
//
// Reads the frame's pointer events in Update; the shop screen subscribes to the
// six events of its instance.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"

namespace mivo {

class SwipeControl : public Component {
public:
    static constexpr int noPointerId = -999;

    // Set by the scene.
    float maxSpeed = 50.0f;  // screen pixels of the last step that make a swipe
    float minDeltaX = 5.0f;  // screen pixels from the press below which a release is a click
    std::string clickSound;  // sound resource names; empty: silent
    std::string swipeSound;
    bool isEnabled = true;
    // The area that takes presses, in screen pixels; an empty one is the whole screen.
    Rect area;

    Event<float> onMove;
    Event<> onSwipeLeft;
    Event<> onSwipeRight;
    Event<> onStart;
    Event<> onStop;
    Event<Vec2> onClick;

    int PointerId() const { return m_pointerId; }
    Vec2 PoiterPosition() const { return m_poiterPosition; }
    Vec2 LastPosition() const { return m_lastPosition; }
    Vec2 StartPosition() const { return m_startPosition; }

    // The pointer handlers, called from Update for the frame's events (and by tests).
    void OnPointerDown(int pointerId, Vec2 position);
    void OnPointerMove(int pointerId, Vec2 position);
    void OnPointerUp(int pointerId, Vec2 position);

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool InArea(Vec2 position) const;
    static void Play(const std::string& sound);

    int m_pointerId = noPointerId;
    Vec2 m_poiterPosition;
    Vec2 m_lastPosition;
    Vec2 m_startPosition;
};

}  // namespace mivo
