#pragma once
// A started tween, as a cheap value, and the settings a tween can be given.
//
//   engine.Tweens().MoveTo(transform, {0, 3}, 0.4f)
//       .SetEase(Ease::OutBack)
//       .SetDelay(0.1)
//       .SetId("reward")
//       .OnComplete([this] { ShowButtons(); });
//
// The settings are meant right after creation: the tween begins moving in the next
// frame's tween pass at the earliest. Every call on a handle whose tween has ended
// (completed, killed, owner gone) or on an empty handle does nothing, so keeping a
// handle is always safe. Handles must not outlive their manager; the engine's
// manager outlives every scene object.

#include <functional>
#include <string>
#include <variant>

#include "platform/engine/math.h"
#include "platform/tween/ease.h"

namespace mivo {

class TweenManager;
struct TweenRecord;

// A game-chosen name for a group of tweens, to kill / pause / resume them together.
// Numbers and texts are separate names: 5 and "5" differ. The empty id names nothing.
using TweenId = std::variant<std::monostate, int, std::string>;

enum class LoopType {
    Restart,  // each play starts again from the start value
    Yoyo,     // plays alternate: start to target, target to start, ...
};

class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle SetId(TweenId id) const;
    // Seconds (in the tween's own time) before it starts; only before it started.
    TweenHandle SetDelay(double seconds) const;
    // Default Ease::OutQuad, as in the common tween libraries.
    TweenHandle SetEase(Ease ease) const;
    // Called once, after the final value is written; not called when the tween is
    // killed without completing or its owner is gone. May start and kill tweens.
    TweenHandle OnComplete(std::function<void()> fn) const;
    // Default false: game time, which stands still at time scale 0. Interface tweens
    // that must move while the game is paused set true (real time).
    TweenHandle SetRealTime(bool realTime = true) const;
    // `plays` in total (1 = once, the default; -1 = forever, never completing by
    // itself). With Yoyo, an even count ends back on the start value.
    TweenHandle SetLoops(int plays, LoopType type = LoopType::Restart) const;
    // Starts from this value instead of the target's current one, and shows it at
    // once (also during a delay). Its kind must match the tween's; only before it started.
    TweenHandle From(float value) const;
    TweenHandle From(Vec2 value) const;
    TweenHandle From(Color value) const;

    // With complete: jumps to the final value and calls OnComplete.
    void Kill(bool complete = false) const;
    void Pause() const;
    void Resume() const;
    // True until the tween ends; a paused tween is active.
    bool IsActive() const;

    bool operator==(const TweenHandle&) const = default;

private:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, int serial) : m_manager(manager), m_serial(serial) {}
    TweenHandle SetFrom(const float* channels, int count) const;
    TweenRecord* Record() const;  // null once ended

    TweenManager* m_manager = nullptr;
    int m_serial = 0;
};

}  // namespace mivo
