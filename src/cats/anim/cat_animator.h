#pragma once
// What the cat's state-machine bodies (the full body, the face, the tail and the
// shadow) need of an animation state machine: triggers, booleans and integers by
// name, the current state and clip of layer 0, playback speed. The state machine
// itself is content: its states and transitions know the parameter names the
// controllers use.
//
// A query that cannot be answered (no state machine content loaded) gives
// std::nullopt; the controllers then do nothing, as a failed query must not
// fire a trigger on a guess.
#include <optional>
#include <string>

namespace mivo {

class CatAnimator {
public:
    virtual ~CatAnimator() = default;
    virtual void SetTrigger(const std::string& name) = 0;
    virtual void ResetTrigger(const std::string& name) = 0;
    virtual void SetBool(const std::string& name, bool value) = 0;
    virtual void SetInteger(const std::string& name, int value) = 0;
    // Whether the current state of layer 0 has this name.
    virtual std::optional<bool> IsInState(const std::string& state) const = 0;
    virtual std::optional<std::string> CurrentClipName() const = 0;
    // Seconds of the named clip of this state machine; nullopt when it has none.
    virtual std::optional<float> ClipLength(const std::string& clip) const = 0;
    // Playback speed of the whole state machine (1 normal).
    virtual void SetSpeed(float speed) = 0;
    // Jumps to a state of layer 0, from its start.
    virtual void PlayState(const std::string& state) = 0;
    // Back to the default state at once, every parameter reset.
    virtual void ResetToDefault() = 0;
};

}  // namespace mivo
