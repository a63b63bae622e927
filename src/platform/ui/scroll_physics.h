#pragma once
// How a scrolled content moves along one axis: the finger drags it, a release flings
// it on with a speed that decays, and past either end it either stretches like a
// rubber band and springs back (Elastic) or stops dead (Clamped).
//
// Units are the content's own (reference pixels of the canvas). The offset counts
// from the content's start along its reading direction (down a vertical list,
// rightwards along a horizontal one): 0 shows the start, MaxOffset() the end.
// Pointer positions are measured along that same direction, so a finger moving by
// +d pulls the content back by d.
//
// Policy, in numbers (ScrollPhysicsSettings):
// - Release speed: the distance the content moved over the last `velocityWindow`
//   (0.1 s) of real time before the release, over that time. A finger that rests
//   that long before lifting flings nothing.
// - Coasting: the speed falls by the factor `decelerationRate` (0.135) per second,
//   integrated exactly, so the glide is the same at any frame rate; below
//   `restSpeed` (1 unit/s) it stops.
// - Rubber band while dragging past an end: a pull of x shows as
//   v * (1 - 1 / (1 + 0.55 x / v)) for a viewport of length v: 55 % of the pull at
//   first, never more than one viewport however far the finger goes.
// - Spring back: critically damped, angular rate 2 / `elasticity` (0.1 s): a
//   release at rest 100 units past the end is within 2 units of it after 0.3 s
//   and never swings across the end; one that flings back into the content
//   coasts on inside it.
// - Clamped: the offset never leaves [0, MaxOffset()], neither under the finger nor
//   while coasting; a fling stops at the end.
//
// Time is passed in: `now` for drag samples and `dt` for Update, both real time
// (the UI keeps moving while the game's time scale is 0). Plain value type; the
// scroll view owns one per scrolled axis.

#include <deque>

namespace mivo {

enum class ScrollOverscroll { Elastic, Clamped };

struct ScrollPhysicsSettings {
    ScrollOverscroll overscroll = ScrollOverscroll::Elastic;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second, in (0, 1)
    float elasticity = 0.1f;          // seconds; larger springs back more softly
    float velocityWindow = 0.1f;      // seconds of drag that make the release speed
    float restSpeed = 1.0f;           // units per second below which motion stops
};

class ScrollPhysics {
public:
    static constexpr float kRubberStiffness = 0.55f;

    explicit ScrollPhysics(ScrollPhysicsSettings settings = {});

    // Settings out of range (a rate outside (0, 1), a non-positive time) are
    // logged and replaced by the defaults.
    void SetSettings(ScrollPhysicsSettings settings);
    const ScrollPhysicsSettings& Settings() const { return m_settings; }
    void SetOverscroll(ScrollOverscroll overscroll);

    // The content's and the viewport's lengths along the axis. Content shorter
    // than the viewport cannot scroll (MaxOffset() is 0). A Clamped offset that
    // now lies outside is pulled in at once; an Elastic one springs back.
    void SetExtents(float contentSize, float viewportSize);
    float ContentSize() const { return m_content; }
    float ViewportSize() const { return m_viewport; }
    float MaxOffset() const;

    float Offset() const { return m_offset; }
    // Units per second, positive towards the content's end.
    float Velocity() const { return m_velocity; }
    // How far the offset lies past the nearest end: negative before the start,
    // positive past the end, 0 inside.
    float Overscroll() const;
    bool IsDragging() const { return m_dragging; }
    // Coasting, springing back or running an animated jump.
    bool IsMoving() const;

    // The finger takes the content: any coasting, spring or animated jump stops,
    // and the content stays exactly where it is (also when it was stretched).
    void BeginDrag(float pointer, double now);
    void Drag(float pointer, double now);
    // The finger lets go: the content coasts on with the release speed, or springs
    // back when it is past an end. No-op unless dragging.
    void EndDrag(double now);

    // Advances coasting, spring and animated jump by `dt` seconds of real time.
    // Does nothing while dragging.
    void Update(float dt);

    // Jumps at once to `offset`, clamped into [0, MaxOffset()]; motion stops.
    void SetOffset(float offset);
    // Glides to `offset` (clamped) in `duration` seconds, easing out (quadratic);
    // a drag interrupts it, and while a finger holds the content it is ignored.
    // A duration of 0 or less jumps at once.
    void AnimateTo(float offset, float duration);
    // Stops coasting, spring and animation where the content is.
    void Stop();

private:
    struct Sample {
        double time;
        float offset;
    };

    float Stretch(float pull) const;    // pull past an end -> shown overscroll
    float Unstretch(float shown) const; // its inverse
    float ShownFromRaw(float raw) const;
    float RawFromShown(float shown) const;
    float ClampToRange(float offset) const;
    void Regrab();  // the finger holds the content where it is now
    void PruneSamples(double now);
    float ReleaseVelocity(double now);
    void Coast(float dt);
    void SpringBack(float dt);

    ScrollPhysicsSettings m_settings;
    float m_content = 0;
    float m_viewport = 0;
    float m_offset = 0;
    float m_velocity = 0;

    bool m_dragging = false;
    float m_grabPointer = 0;
    float m_lastPointer = 0;
    float m_grabRaw = 0;  // unstretched offset when the finger took hold
    std::deque<Sample> m_samples;

    bool m_animating = false;
    float m_animFrom = 0;
    float m_animTo = 0;
    float m_animDuration = 0;
    float m_animElapsed = 0;
};

}  // namespace mivo
