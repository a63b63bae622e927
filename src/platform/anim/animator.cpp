/*
 * Runs one state machine per layer and drives the AnimationState with it: entering a state puts
 * its clip on the layer's track. Parameter values sit in m_values under their index in the data.
 * Update, Play and Reset all change state through Enter, so the layer's state and its track change
 * together. Playback time is read here but not advanced; that is the job of
 * AnimationState::Update, whose events come back through OnClipEvent to the handlers added with
 * OnCall.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <limits>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

const std::string& Empty() {
    static const std::string empty;
    return empty;
}

const char* KindName(ParameterKind kind) {
    switch (kind) {
        case ParameterKind::Trigger: return "trigger";
        case ParameterKind::Bool: return "bool";
        case ParameterKind::Int: return "int";
    }
    return "parameter";
}

}  // namespace

// AnimationState cannot be copied, so m_state refers to the caller's object, which must outlive
// this animator.
Animator::Animator(std::shared_ptr<const AnimatorData> data, AnimationState& state)
    : m_data(std::move(data)), m_state(state) {
    if (!m_data) m_data = std::make_shared<AnimatorData>();
    // Unknown clips are reported once, up front; Enter later clears the track for them without
    // another warning.
    for (const LayerData& layer : m_data->layers) {
        for (const StateData& s : layer.states) {
            if (!s.animation.empty() && !m_state.Data().FindAnimation(s.animation)) {
                PlatformLog::Warning("Animator '" + m_data->name + "': state '" + s.name + "' of layer '" +
                                     layer.name + "' plays '" + s.animation + "', which skeleton '" +
                                     m_state.Data().name + "' does not have; the state plays nothing");
            }
        }
    }
    // The handler captures `this`, so the subscription must not outlive the animator; keeping it
    // in a member ties the two together.
    m_clipEvents = m_state.onEvent.Subscribe([this](const AnimationEventInfo& info) { OnClipEvent(info); });
    Reset();
}

Animator::~Animator() = default;

// The gate for access by name: an unknown name or a wrong kind is logged and gives -1, on which
// setters do nothing and getters answer false or 0. `action` completes the sentence of the
// warning.
int Animator::Parameter(std::string_view name, ParameterKind kind, const char* action) const {
    const int index = m_data->FindParameter(name);
    if (index < 0 || m_data->parameters[index].kind != kind) {
        PlatformLog::Warning("Animator '" + m_data->name + "': cannot " + action + " '" + std::string(name) + "': " +
                             (index < 0 ? std::string("no such parameter")
                                        : std::string("it is a ") + KindName(m_data->parameters[index].kind) +
                                              ", not a " + KindName(kind)));
        return -1;
    }
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    // A trigger stays at 1 across updates until a transition with a condition on it fires or it is
    // reset. Setting it twice still counts as one.
    if (const int i = Parameter(name, ParameterKind::Trigger, "set the trigger"); i >= 0) m_values[i] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(name, ParameterKind::Trigger, "reset the trigger"); i >= 0) m_values[i] = 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Parameter(name, ParameterKind::Bool, "set the bool"); i >= 0) m_values[i] = value ? 1 : 0;
}

void Animator::SetInt(std::string_view name, int value) {
    if (const int i = Parameter(name, ParameterKind::Int, "set the int"); i >= 0) m_values[i] = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, ParameterKind::Bool, "read the bool");
    return i >= 0 && m_values[i] != 0;
}

int Animator::GetInt(std::string_view name) const {
    const int i = Parameter(name, ParameterKind::Int, "read the int");
    return i >= 0 ? m_values[i] : 0;
}

bool Animator::IsInState(std::string_view state, int layer) const { return CurrentStateName(layer) == state; }

const std::string& Animator::CurrentStateName(int layer) const {
    // The range tests must come first, as the last one indexes m_layers.
    if (layer < 0 || layer >= static_cast<int>(m_layers.size()) || m_layers[layer].state < 0) return Empty();
    return m_data->layers[layer].states[m_layers[layer].state].name;
}

const std::string& Animator::CurrentClipName(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(m_layers.size()) || m_layers[layer].state < 0) return Empty();
    return m_data->layers[layer].states[m_layers[layer].state].animation;
}

float Animator::CurrentStatePlays(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(m_layers.size())) return 0;
    const TrackEntry* entry = m_state.Current(m_data->layers[layer].track);
    // A state that plays nothing (or a clip of no length) has played through at once.
    if (!entry || entry->Duration() <= 0) return std::numeric_limits<float>::infinity();
    // The entry's time keeps growing past the duration, looping or not, so 1.5 s of a 0.6 s clip
    // gives 2.5 plays.
    return entry->time / entry->Duration();
}

bool Animator::Play(std::string_view state, int layer, float mix) {
    if (layer < 0 || layer >= static_cast<int>(m_layers.size())) {
        PlatformLog::Warning("Animator '" + m_data->name + "': no layer " + std::to_string(layer) +
                             " to play '" + std::string(state) + "' on");
        return false;
    }
    const int index = m_data->layers[layer].FindState(state);
    if (index < 0) {
        PlatformLog::Warning("Animator '" + m_data->name + "': no state named '" + std::string(state) +
                             "' in layer '" + m_data->layers[layer].name + "'; it stays in '" +
                             CurrentStateName(layer) + "'");
        return false;
    }
    // Goes straight to the state: no condition is tested and no trigger is used up. Playing the
    // state the layer is already in starts its clip again.
    Enter(layer, index, mix);
    return true;
}

void Animator::Reset() {
    m_values.clear();
    for (const ParameterData& p : m_data->parameters) m_values.push_back(p.defaultValue);
    // The layers must exist before the loop, because Enter writes the state into them. A mix of 0
    // makes each start a cut.
    m_layers.assign(m_data->layers.size(), Layer{});
    for (std::size_t i = 0; i < m_layers.size(); ++i) Enter(static_cast<int>(i), m_data->layers[i].start, 0);
}

void Animator::SetSpeed(float speed) {
    // NaN fails the comparison as well, so it becomes 0 like a negative speed.
    m_speed = speed >= 0 ? speed : 0;
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        if (m_layers[i].state < 0) continue;
        if (TrackEntry* entry = m_state.Current(m_data->layers[i].track)) {
            // Computed from the state's own speed each time, so repeated calls do not pile up: a
            // state speed of 2 at 0.5 gives 1. An entry that is fading out keeps the speed it had.
            entry->timeScale = m_data->layers[i].states[m_layers[i].state].speed * m_speed;
        }
    }
}

Subscription Animator::OnCall(const std::string& name, std::function<void()> handler) {
    auto& event = m_handlers[name];
    // A new name starts with a null pointer, so its Event is made on first use; later handlers for
    // the name share it.
    if (!event) event = std::make_unique<Event<>>();
    return event->Subscribe(std::move(handler));
}

void Animator::Enter(int layerIndex, int stateIndex, float mix) {
    const LayerData& layer = m_data->layers[layerIndex];
    const StateData& state = layer.states[stateIndex];
    // Recorded before the clip is looked up, so a state that plays nothing is still the current
    // one and its transitions are tested.
    m_layers[layerIndex].state = stateIndex;
    if (state.animation.empty() || !m_state.Data().FindAnimation(state.animation)) {
        // Without this the clip of the state just left would go on playing. With the track empty,
        // CurrentStatePlays answers infinity, so an afterPlays wait is over at once.
        m_state.ClearTrack(layer.track);
        return;
    }
    if (TrackEntry* entry = m_state.SetAnimation(layer.track, state.animation, state.loop, mix)) {
        // SetAnimation makes a fresh entry at speed 1, so the speed has to be set on every entry.
        entry->timeScale = state.speed * m_speed;
    }
}

bool Animator::Holds(const TransitionData& transition, int layerIndex) const {
    // The wait and the conditions must all hold; a transition with neither holds at once. With
    // afterPlays 1 the clip has to play through once.
    if (transition.afterPlays > 0 && CurrentStatePlays(layerIndex) < transition.afterPlays) return false;
    for (const ConditionData& c : transition.conditions) {
        const int value = m_values[c.parameter];
        bool holds = false;
        switch (c.test) {
            case ConditionData::Test::Set: holds = value != 0; break;
            case ConditionData::Test::NotSet: holds = value == 0; break;
            case ConditionData::Test::Equals: holds = value == c.value; break;
            case ConditionData::Test::NotEquals: holds = value != c.value; break;
            case ConditionData::Test::Above: holds = value > c.value; break;
            case ConditionData::Test::Below: holds = value < c.value; break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::UseTriggers(const TransitionData& transition) {
    for (const ConditionData& c : transition.conditions) {
        // Bools and ints keep their values; a trigger named in any condition of the fired
        // transition goes back to 0.
        if (m_data->parameters[c.parameter].kind == ParameterKind::Trigger) m_values[c.parameter] = 0;
    }
}

void Animator::Update() {
    // Each layer takes at most one transition per call, so going from A through B to C needs two
    // calls even if both would hold. Triggers are used up before the next layer is looked at, so
    // when two layers wait for the same one, the earlier layer gets it.
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        const int layerIndex = static_cast<int>(i);
        const LayerData& layer = m_data->layers[i];
        if (m_layers[i].state < 0) continue;
        const TransitionData* fire = nullptr;
        // The first transition that holds wins, so the order in the data is the priority, and
        // those from any state come before the state's own.
        for (const TransitionData& t : layer.fromAny) {
            if (Holds(t, layerIndex)) {
                fire = &t;
                break;
            }
        }
        if (!fire) {
            for (const TransitionData& t : layer.states[m_layers[i].state].transitions) {
                if (Holds(t, layerIndex)) {
                    fire = &t;
                    break;
                }
            }
        }
        if (!fire) continue;
        UseTriggers(*fire);
        Enter(layerIndex, fire->to, fire->mix);
    }
}

void Animator::OnClipEvent(const AnimationEventInfo& info) {
    // The AnimationState may also play tracks that no layer here uses; their events are ignored.
    const bool ours = std::any_of(m_data->layers.begin(), m_data->layers.end(),
                                  [&](const LayerData& layer) { return layer.track == info.track; });
    if (!ours || !info.key) return;
    const auto found = m_handlers.find(info.key->name);
    // A name whose listeners have all gone counts as unhandled, just like one that never had any.
    if (found == m_handlers.end() || found->second->ListenerCount() == 0) {
        // insert reports true just for a new name, so a looping clip logs each unhandled event
        // once and not on every pass.
        if (m_unhandledLogged.insert(info.key->name).second) {
            PlatformLog::Info("Animator '" + m_data->name + "': no handler for the clip event '" + info.key->name +
                              "'");
        }
        return;
    }
    found->second->Raise();
}

}  // namespace mivo
