#pragma once
// An animation state machine as its file describes it (assets/art/cats/README.md,
// "Animator format"): parameters (triggers, bools, ints) and layers of named
// states, each playing one skeleton animation on the layer's track, with
// transitions guarded by conditions on the parameters and on how far the state's
// clip has played.

#include <string>
#include <string_view>
#include <vector>

namespace mivo {

enum class ParameterKind { Trigger, Bool, Int };

struct ParameterData {
    std::string name;
    ParameterKind kind = ParameterKind::Trigger;
    int defaultValue = 0;  // bools: 0 or 1
};

struct ConditionData {
    enum class Test {
        Set,       // a trigger that is set, or a bool that is true
        NotSet,    // a bool that is false
        Equals,    // ints
        NotEquals,
        Above,
        Below,
    };
    int parameter = 0;  // index into AnimatorData::parameters
    Test test = Test::Set;
    int value = 0;
};

struct TransitionData {
    int to = 0;  // index into the layer's states
    std::vector<ConditionData> conditions;  // all must hold
    // When > 0: the transition also waits until the current state's clip has
    // played this many times through (1 = to its end once).
    float afterPlays = 0;
    float mix = 0;  // seconds
};

struct StateData {
    std::string name;
    std::string animation;  // empty: the state plays nothing (the track is cleared)
    bool loop = true;
    float speed = 1;
    std::vector<TransitionData> transitions;
};

struct LayerData {
    std::string name;
    int track = 0;  // the AnimationState track this layer plays on
    int start = 0;  // index of its starting state
    std::vector<StateData> states;
    // Checked before the current state's own transitions, from every state.
    std::vector<TransitionData> fromAny;

    int FindState(std::string_view state) const;  // -1 when none
};

struct AnimatorData {
    std::string name;  // the file's resource name, for log lines
    std::vector<ParameterData> parameters;
    std::vector<LayerData> layers;

    int FindParameter(std::string_view parameter) const;  // -1 when none
};

}  // namespace mivo
