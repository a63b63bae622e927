#pragma once
// Scene helpers shared by the trigger tests: objects with a box collider and a
// listener that writes every trigger message it hears as "<self>.<Kind>(<other>)".

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"

namespace mivo::testing_physics {

using Log = std::vector<std::string>;

class TriggerListener : public Component {
public:
    TriggerListener(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    std::function<void(Collider2D&)> onEnter;
    std::function<void(Collider2D&)> onStay;
    std::function<void(Collider2D&)> onExit;

protected:
    void OnTriggerEnter2D(Collider2D& other) override { Hear("Enter", other, onEnter); }
    void OnTriggerStay2D(Collider2D& other) override { Hear("Stay", other, onStay); }
    void OnTriggerExit2D(Collider2D& other) override { Hear("Exit", other, onExit); }

private:
    void Hear(const char* kind, Collider2D& other, const std::function<void(Collider2D&)>& then) {
        // Reading the other's object proves it is still whole when the message comes.
        m_log.push_back(m_name + "." + kind + "(" + other.GetGameObject().Name() + ")");
        if (then) then(other);
    }
    Log& m_log;
    std::string m_name;
};

// Runs a hook in Update, to act after the physics step of a frame.
class UpdateHook : public Component {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

struct Body {
    GameObject& object;
    Collider2D& collider;
    TriggerListener& listener;
};

inline Body MakeBody(World& world, Log& log, const std::string& name, Vec2 position, Vec2 size = {1, 1},
                     GameObject* parent = nullptr) {
    GameObject& object = world.CreateObject(name, parent);
    object.GetTransform().SetPosition(position);
    Collider2D& collider = object.AddComponent<Collider2D>(size);
    TriggerListener& listener = object.AddComponent<TriggerListener>(log, name);
    return {object, collider, listener};
}

}  // namespace mivo::testing_physics
