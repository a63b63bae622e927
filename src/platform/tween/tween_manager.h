#pragma once
// Tweens: values that glide to a target over time (positions, scales, colours,
// alpha, any float). The engine owns one (Engine::Tweens()) and calls Update(time)
// once per frame, after the routines.
//
// When things happen:
// - A tween is first advanced in the frame after the one it was created in, so a
//   0.5 s tween created in frame N reaches its target in frame N + 30 at 60 fps.
//   The start value is read when the tween starts (after its delay), unless From()
//   gave one. Game time by default; SetRealTime() for tweens that move while the
//   time scale is 0.
// - The last frame writes the final value exactly (the target, or the start value
//   after an even number of yoyo plays), then calls OnComplete. Tweens completing in
//   the same frame call back in the order they were created.
// - Killing, pausing and completing are safe from anywhere, including completion
//   callbacks and setters: a killed tween is never advanced again, not even later in
//   the same pass. Tweens created during Update are first advanced next frame.
// - A tween of a scene object (an owner) ends silently, without writing or calling
//   back, once the object is destroyed. Deactivating the object does not stop it;
//   KillTarget() ends an object's tweens on purpose.
//
// Main thread only. Update must always be given the same Time, the engine's: the
// manager keeps its address to learn the current frame, so it must outlive the
// manager. Before the first Update the running engine's Time (if any) is used.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_handle.h"

namespace mivo {

class GameObject;
class Time;
class Transform;
struct TweenRecord;

class TweenManager {
public:
    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // Durations are seconds; 0 (or less) completes in the first advance.
    TweenHandle FloatTo(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                        const GameObject* owner = nullptr);
    // `target` lives in (a component of) `owner`; it is never written once the owner is gone.
    TweenHandle FloatTo(float& target, float to, float duration, const GameObject& owner);
    TweenHandle Vec2To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration,
                       const GameObject* owner = nullptr);
    // World position.
    TweenHandle MoveTo(Transform& transform, Vec2 to, float duration);
    TweenHandle MoveLocalTo(Transform& transform, Vec2 to, float duration);
    // Local scale.
    TweenHandle ScaleTo(Transform& transform, Vec2 to, float duration);
    TweenHandle ScaleTo(Transform& transform, float to, float duration) {
        return ScaleTo(transform, Vec2{to, to}, duration);
    }
    // For anything with a colour (sprites, texts): all four channels.
    TweenHandle TweenColor(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
                           const GameObject* owner = nullptr);
    // Only the alpha channel; the colour around it may change meanwhile.
    TweenHandle TweenAlpha(std::function<Color()> get, std::function<void(Color)> set, float to, float duration,
                           const GameObject* owner = nullptr);

    // By id: every tween with that id. Ending tweens that do not exist does nothing.
    void Kill(const TweenId& id, bool complete = false);
    void Pause(const TweenId& id);
    void Resume(const TweenId& id);
    // True while a tween with that id is active, paused or not.
    bool IsTweening(const TweenId& id) const;
    void KillTarget(const GameObject& owner, bool complete = false);
    void KillAll(bool complete = false);
    std::size_t ActiveCount() const;

    // Called by the engine once per frame, after the routines.
    void Update(const Time& time);

private:
    friend class TweenHandle;

    TweenHandle Add(std::unique_ptr<TweenRecord> record, float duration, const GameObject* owner);
    TweenRecord* Find(int serial) const;
    void KillSerial(int serial, bool complete);
    void KillRecord(TweenRecord& r, bool complete);
    template <class Match>
    void KillWhere(Match match, bool complete);
    std::int64_t CurrentFrame() const;
    void Advance(TweenRecord& r, const Time& time);
    void WriteAt(TweenRecord& r, double playProgress);
    void Complete(TweenRecord& r, int lastPlay);
    void Sweep();

    std::vector<std::unique_ptr<TweenRecord>> m_records;  // by serial, ascending
    const Time* m_time = nullptr;
    int m_nextSerial = 1;
    bool m_updating = false;
    bool m_sweepNeeded = false;
    bool m_shuttingDown = false;
};

}  // namespace mivo
