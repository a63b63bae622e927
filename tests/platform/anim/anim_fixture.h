#pragma once
// A small skeleton of our own for the runtime's tests (not the cats' content):
//
//   root (origin) --- upper at (1, 0) turned 90 deg --- lower at (2, 0) in upper,
//   scaled (2, 1); tail at (-1, 0) on root.
//
// So in the setup pose the lower bone's origin is at (1, 2) and its local point
// (1, 0) (its "tip") at (1, 4). Slots back to front: body (root), hand (lower),
// tail (tail).

#include <cctype>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/anim/skeleton_data.h"
#include "platform/anim/animator_loader.h"
#include "platform/anim/skeleton_loader.h"

namespace mivo::anim_test {

inline nlohmann::json FixtureJson() {
    return nlohmann::json::parse(R"({
      "mivoSkeleton": 1,
      "bones": [
        {"name": "root"},
        {"name": "upper", "parent": "root", "position": [1, 0], "rotation": 90},
        {"name": "lower", "parent": "upper", "position": [2, 0], "scale": [2, 1]},
        {"name": "tail", "parent": "root", "position": [-1, 0]}
      ],
      "slots": [
        {"name": "body", "bone": "root", "show": "body"},
        {"name": "hand", "bone": "lower", "show": "open"},
        {"name": "tail", "bone": "tail", "show": "tail", "color": "#ff000080"}
      ],
      "skins": {
        "ginger": {
          "hand/open": {"art": "test/ginger_open", "size": [1, 1]},
          "body/body": {"art": "test/ginger_body", "size": [2, 2]}
        },
        "default": {
          "body/body": {"art": "test/body", "size": [2, 2], "pivot": [0.5, 0]},
          "hand/open": {"art": "test/open", "size": [1, 0.5], "pivot": [0, 0], "position": [1, 0]},
          "hand/fist": {"art": "test/fist", "size": [1, 1]},
          "tail/tail": {"art": "test/tail", "size": [1, 1]}
        }
      },
      "events": ["bite", "blink", "done"],
      "animations": {
        "still": {"channels": [{"bone": "upper", "rotation": [{"at": 0, "value": 0}]}], "length": 1},
        "turn_half": {"channels": [{"bone": "upper", "rotation": [{"at": 0, "value": 90}]}], "length": 1},
        "linear_turn": {"channels": [{"bone": "upper", "rotation": [{"at": 0, "value": 0}, {"at": 1, "value": 90}]}]},
        "stepped_turn": {"channels": [{"bone": "upper", "rotation": [
            {"at": 0, "value": 0, "curve": "stepped"}, {"at": 1, "value": 90}]}]},
        "bezier_turn": {"channels": [{"bone": "upper", "rotation": [
            {"at": 0, "value": 0, "curve": [0.3333333, 0, 0.6666667, 1]}, {"at": 1, "value": 100}]}]},
        "move": {"channels": [
            {"bone": "upper", "position": [{"at": 0, "value": [0, 0]}, {"at": 1, "value": [0, 2]}]},
            {"bone": "lower", "scale": [{"at": 0, "value": [1, 1]}, {"at": 1, "value": [3, 1]}]}]},
        "tail_wag": {"channels": [{"bone": "tail", "rotation": [{"at": 0, "value": 0}, {"at": 1, "value": 40}]}]},
        "blink": {"length": 1.5, "channels": [
            {"slot": "hand", "show": [{"at": 0, "value": "open"}, {"at": 0.5, "value": "fist"}, {"at": 1, "value": null}]},
            {"slot": "tail", "color": [{"at": 0, "value": "#ffffffff"}, {"at": 1, "value": "#00000000"}]}]},
        "reorder": {"channels": [{"drawOrder": [{"at": 0, "value": ["tail", "hand", "body"]}]}], "length": 1},
        "bites": {"length": 1, "channels": [{"events": [
            {"at": 0.25, "value": "bite", "int": 7}, {"at": 0.75, "value": "blink"}]}]},
        "ends": {"length": 1, "channels": [{"events": [{"at": 1, "value": "done"}]}]},
        "starts": {"length": 1, "channels": [{"events": [{"at": 0, "value": "bite"}]}]}
      }
    })");
}

// A state machine over that skeleton:
//   Idle (still, looping) -- Go --> Turn (linear_turn, once) -- after one play --> Idle
//   Idle -- Happy --> Wag (tail_wag, twice as fast) -- Happy is false --> Idle
//   Idle -- Chew --> Chewing (bites: its clip raises "bite" and "blink")
//   from any state: Mood == 2 --> Sad (turn_half); Mood above 2 and Go --> Idle
inline nlohmann::json AnimatorFixtureJson() {
    return nlohmann::json::parse(R"({
      "mivoAnimator": 1,
      "parameters": [
        {"name": "Go", "type": "trigger"},
        {"name": "Chew", "type": "trigger"},
        {"name": "Happy", "type": "bool"},
        {"name": "Mood", "type": "int", "default": 1}
      ],
      "layers": [{
        "name": "body", "track": 0, "start": "Idle",
        "states": [
          {"name": "Idle", "animation": "still", "transitions": [
            {"to": "Turn", "when": ["Go"], "mix": 0.5},
            {"to": "Wag", "when": ["Happy"]},
            {"to": "Chewing", "when": ["Chew"]}]},
          {"name": "Turn", "animation": "linear_turn", "loop": false, "transitions": [
            {"to": "Idle", "afterPlays": 1}]},
          {"name": "Wag", "animation": "tail_wag", "speed": 2, "transitions": [
            {"to": "Idle", "when": [{"param": "Happy", "is": false}]}]},
          {"name": "Chewing", "animation": "bites", "transitions": [
            {"to": "Idle", "when": ["Go"]}]},
          {"name": "Sad", "animation": "turn_half"},
          {"name": "Blank"}
        ],
        "fromAny": [
          {"to": "Sad", "when": [{"param": "Mood", "equals": 2}]},
          {"to": "Idle", "when": [{"param": "Mood", "above": 2}, "Go"]}
        ]
      }]
    })");
}

inline std::shared_ptr<const SkeletonData> Fixture() { return LoadSkeletonData(FixtureJson(), "test/arm"); }

}  // namespace mivo::anim_test

namespace mivo::anim_test {
inline std::shared_ptr<const AnimatorData> AnimatorFixture() {
    return LoadAnimatorData(AnimatorFixtureJson(), "test/arm_animator");
}
}  // namespace mivo::anim_test

namespace mivo::anim_test {
// A table case's name as a test name: letters and digits, the rest '_'.
inline std::string TestName(std::string name) {
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}
}  // namespace mivo::anim_test
