#pragma once
// A running animation state machine: it holds the parameter values, the current
// state of each layer, and plays each state's animation on the layer's track of
// an AnimationState.
//
// Update(), once a frame before the AnimationState advances: per layer, the
// first transition whose conditions hold fires (the layer's "fromAny" ones first,
// then the current state's, each in file order); the triggers it tested are used
// up. At most one transition per layer per frame, so a ring of always-true
// transitions cannot lock the game. Triggers no transition uses stay set until
// ResetTrigger or Reset.
//
// Clip events: every event the skeleton's animations raise (AnimationState::
// onEvent, on a track one of the layers drives) calls the handlers registered
// under the event's name with OnCall. A name without a handler is logged once at
// Info (it may be meant for another listener).
//
// Unknown parameter or state names are refused with one Warning line naming the
// animator and the name; the machine is unchanged. A state whose animation the
// skeleton lacks logs one Warning when the animator is built and plays nothing.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_state.h"
#include "platform/anim/animator_data.h"
#include "platform/engine/event.h"

namespace mivo {

class Animator {
public:
    // Enters every layer's starting state at once. `state` must outlive the
    // animator (SkeletonAnimation owns both).
    Animator(std::shared_ptr<const AnimatorData> data, AnimationState& state);
    ~Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    const AnimatorData& Data() const { return *m_data; }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetInt(std::string_view name, int value);
    // The current value; false / 0 (and a Warning) for an unknown name.
    bool GetBool(std::string_view name) const;
    int GetInt(std::string_view name) const;

    // Is the current state of `layer` named `state`? False for an unknown layer.
    bool IsInState(std::string_view state, int layer = 0) const;
    // Empty for an unknown layer.
    const std::string& CurrentStateName(int layer = 0) const;
    // The animation the current state of `layer` plays (empty when none).
    const std::string& CurrentClipName(int layer = 0) const;
    // Times the current state's clip has played through since the state began.
    float CurrentStatePlays(int layer = 0) const;

    // Jumps to `state` on `layer` from its start (mix seconds, 0 = cut), whatever
    // the transitions say.
    bool Play(std::string_view state, int layer = 0, float mix = 0);
    // Every parameter back to its default and every layer to its starting state,
    // at once.
    void Reset();

    // Multiplies the speed of every state's clip (and the playing ones now).
    void SetSpeed(float speed);
    float Speed() const { return m_speed; }

    // `handler` runs each time a clip raises the event `name`, until the
    // Subscription is dropped.
    [[nodiscard]] Subscription OnCall(const std::string& name, std::function<void()> handler);

    // SkeletonAnimation calls it every frame; how far a clip has played is read
    // from the AnimationState, so it needs no time of its own.
    void Update();

private:
    struct Layer {
        int state = -1;
    };

    void Enter(int layerIndex, int stateIndex, float mix);
    bool Holds(const TransitionData& transition, int layerIndex) const;
    void UseTriggers(const TransitionData& transition);
    int Parameter(std::string_view name, ParameterKind kind, const char* action) const;
    void OnClipEvent(const AnimationEventInfo& info);

    std::shared_ptr<const AnimatorData> m_data;
    AnimationState& m_state;
    std::vector<int> m_values;  // per parameter
    std::vector<Layer> m_layers;
    float m_speed = 1;
    std::map<std::string, std::unique_ptr<Event<>>, std::less<>> m_handlers;
    mutable std::set<std::string, std::less<>> m_unhandledLogged;
    Subscription m_clipEvents;
};

}  // namespace mivo
