/*
 * Turns the JSON of an animator into AnimatorData, checking each field as it is read.
 * LoadAnimatorData drives the work: the version first, then the parameters, then the layers,
 * because conditions are resolved against the parameters already stored. Names in the JSON become
 * indices here, so a loaded machine needs no lookup to follow a transition or test a condition.
 * The readers count on Fail not returning; the JsonFault it raises is caught in LoadAnimatorData,
 * which drops the half-built data and reports the refusal.
 */
#include "platform/anim/animator_loader.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/anim/anim_json.h"
#include "platform/resources/resources.h"

namespace mivo {
namespace {

using nlohmann::json;
using namespace anim_json;

// The one accepted value of "mivoAnimator". The refusal text in LoadAnimatorData spells the number
// out, so the two change together.
constexpr int kFormatVersion = 1;

// Appends in file order, and the position in the list becomes the index that
// ConditionData::parameter holds.
void ReadParameters(const json& list, const std::string& path, AnimatorData& out) {
    RequireArray(list, path);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = Item(path, i);
        const json& entry = list[i];
        RequireObject(entry, at);
        OnlyKeys(entry, at, {"name", "type", "default"});
        ParameterData parameter;
        parameter.name = Name(Require(entry, "name", at), Member(at, "name"));
        // The entry itself is pushed only at the end of the loop body, so this lookup sees just
        // the earlier ones and cannot match the entry itself.
        if (out.FindParameter(parameter.name) >= 0) {
            Fail(Member(at, "name"), "another parameter is named '" + parameter.name + "'");
        }
        const std::string type = Text(Require(entry, "type", at), Member(at, "type"));
        // Optional: without it defaultValue stays 0, so a bool starts false and an int starts at
        // 0.
        const json* initial = Find(entry, "default");
        if (type == "trigger") {
            parameter.kind = ParameterKind::Trigger;
            if (initial) Fail(Member(at, "default"), "a trigger starts unset; it has no default");
        } else if (type == "bool") {
            parameter.kind = ParameterKind::Bool;
            if (initial) parameter.defaultValue = Boolean(*initial, Member(at, "default")) ? 1 : 0;
        } else if (type == "int") {
            parameter.kind = ParameterKind::Int;
            if (initial) parameter.defaultValue = Integer(*initial, Member(at, "default"));
        } else {
            Fail(Member(at, "type"), "should be \"trigger\", \"bool\" or \"int\"");
        }
        out.parameters.push_back(std::move(parameter));
    }
}

// Accepts two forms. A bare string such as "jump" asks for a trigger or bool to be set; an object
// names the parameter and its comparison, so {"param": "lives", "below": 3} gives Test::Below with
// value 3. The parameters must already be in `data`, as both forms store an index into them.
ConditionData ReadCondition(const json& value, const std::string& at, const AnimatorData& data) {
    ConditionData condition;
    if (value.is_string()) {
        const std::string name = Name(value, at);
        condition.parameter = data.FindParameter(name);
        // The index is used on the next line, so -1 must not get past this check.
        if (condition.parameter < 0) Fail(at, "no parameter named '" + name + "'");
        if (data.parameters[condition.parameter].kind == ParameterKind::Int) {
            Fail(at, "'" + name + "' is an int: compare it with {\"param\", \"equals\" ...}");
        }
        // The test keeps its default, Test::Set, which fits both kinds that reach this point.
        return condition;
    }
    RequireObject(value, at);
    OnlyKeys(value, at, {"param", "is", "equals", "notEquals", "above", "below"});
    const std::string name = Name(Require(value, "param", at), Member(at, "param"));
    condition.parameter = data.FindParameter(name);
    if (condition.parameter < 0) Fail(Member(at, "param"), "no parameter named '" + name + "'");
    const ParameterKind kind = data.parameters[condition.parameter].kind;
    // The int comparisons differ only in key and test, so one loop reads them. "is" stays apart
    // because its value picks the test instead of being stored.
    static const std::pair<const char*, ConditionData::Test> kTests[] = {
        {"equals", ConditionData::Test::Equals}, {"notEquals", ConditionData::Test::NotEquals},
        {"above", ConditionData::Test::Above},   {"below", ConditionData::Test::Below}};
    // A ConditionData has room for one test. {"param": "lives", "above": 1, "below": 5} brings the
    // count to 2 and is refused; such a range is written as two conditions in "when", which must
    // both hold.
    int tests = 0;
    if (const json* is = Find(value, "is")) {
        if (kind != ParameterKind::Bool) Fail(Member(at, "is"), "only a bool is compared with \"is\"");
        condition.test = Boolean(*is, Member(at, "is")) ? ConditionData::Test::Set : ConditionData::Test::NotSet;
        ++tests;
    }
    for (const auto& [key, test] : kTests) {
        if (const json* v = Find(value, key)) {
            if (kind != ParameterKind::Int) Fail(Member(at, key), "only an int is compared with numbers");
            condition.test = test;
            condition.value = Integer(*v, Member(at, key));
            ++tests;
        }
    }
    // A trigger may come with "param" alone, which means the same as the bare string. In the
    // object form a bool has to say "is".
    if (tests == 0 && kind != ParameterKind::Trigger) Fail(at, "says nothing to compare '" + name + "' with");
    if (tests > 1) Fail(at, "holds more than one comparison");
    return condition;
}

// `stateNames`: every state of the layer, so `to` may name one listed later.
TransitionData ReadTransition(const json& entry, const std::string& at, const AnimatorData& data,
                              const std::vector<std::string>& stateNames) {
    RequireObject(entry, at);
    OnlyKeys(entry, at, {"to", "when", "afterPlays", "mix"});
    TransitionData transition;
    const std::string to = Name(Require(entry, "to", at), Member(at, "to"));
    // The default of 0 is a valid state index, so -1 has to mark "not found" before the search.
    // State names are unique within a layer, so the loop needs no early exit.
    transition.to = -1;
    for (std::size_t i = 0; i < stateNames.size(); ++i) {
        if (stateNames[i] == to) transition.to = static_cast<int>(i);
    }
    if (transition.to < 0) Fail(Member(at, "to"), "no state named '" + to + "' in this layer");
    if (const json* when = Find(entry, "when")) {
        const std::string whenPath = Member(at, "when");
        RequireArray(*when, whenPath);
        for (std::size_t i = 0; i < when->size(); ++i) {
            transition.conditions.push_back(ReadCondition((*when)[i], Item(whenPath, i), data));
        }
    }
    if (const json* after = Find(entry, "afterPlays")) {
        transition.afterPlays = Number(*after, Member(at, "afterPlays"));
        // An explicit 0 is refused because 0 in the data already means "no wait". Written as a
        // negation, the test also turns away a NaN, for which every ordered comparison is false.
        if (!(transition.afterPlays > 0)) Fail(Member(at, "afterPlays"), "should be above 0");
    }
    // An empty "when" list counts as no condition, the same as leaving the key out.
    if (transition.conditions.empty() && transition.afterPlays <= 0) {
        Fail(at, "needs \"when\" or \"afterPlays\" (it would fire every frame)");
    }
    if (const json* mix = Find(entry, "mix")) {
        transition.mix = Number(*mix, Member(at, "mix"));
        if (transition.mix < 0) Fail(Member(at, "mix"), "should not be negative");
    }
    return transition;
}

// Each layer is built in a local and appended once complete. Within it the order matters: state
// names, then the states with their transitions, then "start" and "fromAny", which refer to those
// states.
void ReadLayers(const json& list, const std::string& path, AnimatorData& out) {
    RequireArray(list, path);
    if (list.empty()) Fail(path, "should hold at least one layer");
    std::set<int> tracks;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = Item(path, i);
        const json& entry = list[i];
        RequireObject(entry, at);
        OnlyKeys(entry, at, {"name", "track", "start", "states", "fromAny"});
        LayerData layer;
        layer.name = Name(Require(entry, "name", at), Member(at, "name"));
        // Without "track" the layer plays on the track numbered like its place in the list.
        layer.track = static_cast<int>(i);
        if (const json* track = Find(entry, "track")) {
            layer.track = Integer(*track, Member(at, "track"));
            if (layer.track < 0 || layer.track > 63) Fail(Member(at, "track"), "should lie in 0..63");
        }
        // Default tracks take part too: if the first layer sets "track" to 1 and the second leaves
        // it out, the second also gets 1 and is refused.
        if (!tracks.insert(layer.track).second) Fail(Member(at, "track"), "another layer plays on this track");

        const std::string statesPath = Member(at, "states");
        const json& states = Require(entry, "states", at);
        RequireArray(states, statesPath);
        if (states.empty()) Fail(statesPath, "should hold at least one state");
        // Names first, so that a transition may lead to a state listed after it.
        std::vector<std::string> names;
        for (std::size_t s = 0; s < states.size(); ++s) {
            const std::string statePath = Item(statesPath, s);
            RequireObject(states[s], statePath);
            std::string name = Name(Require(states[s], "name", statePath), Member(statePath, "name"));
            for (const std::string& seen : names) {
                if (seen == name) Fail(Member(statePath, "name"), "another state is named '" + name + "'");
            }
            names.push_back(std::move(name));
        }
        // The pass above has checked that each entry is an object with a unique name, so this one
        // relies on that; names[s] belongs to states[s].
        for (std::size_t s = 0; s < states.size(); ++s) {
            const std::string statePath = Item(statesPath, s);
            const json& state = states[s];
            OnlyKeys(state, statePath, {"name", "animation", "loop", "speed", "transitions"});
            StateData data;
            data.name = names[s];
            // Keys left out keep the StateData defaults: no animation, looping, speed 1.
            if (const json* v = Find(state, "animation")) data.animation = Name(*v, Member(statePath, "animation"));
            if (const json* v = Find(state, "loop")) data.loop = Boolean(*v, Member(statePath, "loop"));
            if (const json* v = Find(state, "speed")) {
                data.speed = Number(*v, Member(statePath, "speed"));
                if (!(data.speed > 0)) Fail(Member(statePath, "speed"), "should be above 0");
            }
            if (const json* v = Find(state, "transitions")) {
                const std::string tp = Member(statePath, "transitions");
                RequireArray(*v, tp);
                for (std::size_t k = 0; k < v->size(); ++k) {
                    data.transitions.push_back(ReadTransition((*v)[k], Item(tp, k), out, names));
                }
            }
            layer.states.push_back(std::move(data));
        }
        // FindState scans layer.states, so the lookup has to wait until the loop above has filled
        // it.
        const std::string start = Name(Require(entry, "start", at), Member(at, "start"));
        layer.start = layer.FindState(start);
        if (layer.start < 0) Fail(Member(at, "start"), "no state named '" + start + "' in this layer");
        // These resolve against the same `names` as the states' own transitions, so their `to`
        // indices mean the same states.
        if (const json* any = Find(entry, "fromAny")) {
            const std::string ap = Member(at, "fromAny");
            RequireArray(*any, ap);
            for (std::size_t k = 0; k < any->size(); ++k) {
                layer.fromAny.push_back(ReadTransition((*any)[k], Item(ap, k), out, names));
            }
        }
        out.layers.push_back(std::move(layer));
    }
}

// Lets both catch blocks report and answer nullptr in one expression.
std::shared_ptr<const AnimatorData> Refuse(std::string_view sourceName, const std::string& why, std::string* error) {
    ReportRefusal(sourceName, why, error);
    return nullptr;
}

}  // namespace

// The data is filled in place and handed out only when no reader threw; on a fault the shared_ptr
// frees whatever was read so far.
std::shared_ptr<const AnimatorData> LoadAnimatorData(const json& root, std::string_view sourceName,
                                                     std::string* error) {
    auto data = std::make_shared<AnimatorData>();
    data->name = sourceName;
    try {
        RequireObject(root, "the file");
        OnlyKeys(root, "", {"mivoAnimator", "parameters", "layers"});
        // Checked before the parameters and layers, so that a file of another version is refused
        // for its number and not for some field inside them.
        const int version = Integer(Require(root, "mivoAnimator", ""), "mivoAnimator");
        if (version != kFormatVersion) {
            Fail("mivoAnimator", "version " + std::to_string(version) + " is not known (this game reads 1)");
        }
        // Optional: a machine without parameters can still move between states through
        // "afterPlays".
        if (const json* v = Find(root, "parameters")) ReadParameters(*v, "parameters", *data);
        ReadLayers(Require(root, "layers", ""), "layers", *data);
    } catch (const JsonFault& fault) {
        // Joins place and reason, as in "layers: should hold at least one layer".
        return Refuse(sourceName, fault.field + ": " + fault.problem, error);
    } catch (const std::exception& e) {
        // Other standard exceptions, such as those of the JSON library, also end as a refusal
        // instead of reaching the caller.
        return Refuse(sourceName, std::string("unreadable: ") + e.what(), error);
    }
    return data;
}

std::shared_ptr<const AnimatorData> LoadAnimatorFile(const Resources& resources, std::string_view name,
                                                     std::string* error) {
    // LoadAnimatorData is passed as the parser, so a file goes through the same checks as JSON
    // handed over directly.
    return LoadFile<AnimatorData>(resources, name, error, LoadAnimatorData);
}

}  // namespace mivo
