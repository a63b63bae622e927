#include "app/scenario_runner.h"

#include <cstdio>

#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/host/game_host.h"
#include "platform/render/text_renderer.h"

namespace mivo {
namespace {

// Where the script's fingers rest: below the cats, as a thumb would.
constexpr float kFingerHeight = 0.2f;

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

bool TextShown(Engine& engine, const std::string& wanted) {
    for (const TextRenderer* text : engine.GetWorld().FindObjectsOfType<TextRenderer>()) {
        if (text->IsActiveAndEnabled() && text->color.a > 0 && text->text == wanted) return true;
    }
    return false;
}

}  // namespace

ScenarioRunner::ScenarioRunner(std::vector<ScriptStep> steps) : m_steps(std::move(steps)) {}

Vec2 ScenarioRunner::FingerPosition(Engine& engine, bool leftHalf) const {
    const ScreenSize screen = engine.GetInput().Screen();
    return {static_cast<float>(screen.width) * (leftHalf ? 0.25f : 0.75f),
            static_cast<float>(screen.height) * kFingerHeight};
}

void ScenarioRunner::BeforeFrame(Engine& engine) {
    Input& input = engine.GetInput();
    for (const PendingInput& pending : m_thisFrame) {
        const int finger = pending.leftHalf ? kLeftFingerId : kRightFingerId;
        switch (pending.kind) {
            case PendingInput::Kind::KeyDown: input.KeyDown(pending.key); break;
            case PendingInput::Kind::KeyUp: input.KeyUp(pending.key); break;
            case PendingInput::Kind::FingerDown: input.PointerDown(finger, FingerPosition(engine, pending.leftHalf)); break;
            case PendingInput::Kind::FingerUp: input.PointerUp(finger, FingerPosition(engine, pending.leftHalf)); break;
        }
    }
    m_thisFrame = std::move(m_nextFrame);
    m_nextFrame.clear();
}

void ScenarioRunner::AfterFrame(Engine& engine, GameHost& host) {
    const double now = engine.GetTime().RealtimeSinceStartup();
    while (!Ended()) {
        const ScriptStep& step = m_steps[m_next];
        if (m_stepBegan < 0) m_stepBegan = now;
        if (Run(step, engine, host, now) == Outcome::Wait) return;
        ++m_next;
        m_stepBegan = -1;
    }
}

ScenarioRunner::Outcome ScenarioRunner::Run(const ScriptStep& step, Engine& engine, GameHost& host, double now) {
    using Kind = ScriptStep::Kind;
    switch (step.kind) {
        case Kind::Key:
            m_thisFrame.push_back({PendingInput::Kind::KeyDown, step.key, true});
            m_nextFrame.push_back({PendingInput::Kind::KeyUp, step.key, true});
            return Outcome::Next;
        case Kind::Hold: {
            bool& held = step.leftHalf ? m_leftHeld : m_rightHeld;
            if (held) {
                Fail(step, "that half is held already");
                return Outcome::Next;
            }
            held = true;
            m_thisFrame.push_back({PendingInput::Kind::FingerDown, Key::Back, step.leftHalf});
            return Outcome::Next;
        }
        case Kind::Release: {
            bool& held = step.leftHalf ? m_leftHeld : m_rightHeld;
            if (!held) {
                Fail(step, "that half is not held");
                return Outcome::Next;
            }
            held = false;
            m_thisFrame.push_back({PendingInput::Kind::FingerUp, Key::Back, step.leftHalf});
            return Outcome::Next;
        }
        case Kind::Wait:
            return now - m_stepBegan + 1e-9 >= step.seconds ? Outcome::Next : Outcome::Wait;
        case Kind::WaitState: {
            const StatesManager* states = StatesManager::Instance();
            const GameState current = states ? states->GAMESTATE() : GameState::None;
            if (current == step.state) return Outcome::Next;
            if (now - m_stepBegan >= step.seconds) {
                Fail(step, std::string(GameStateName(step.state)) + " did not come in " + Seconds(step.seconds) +
                               " (the game is in " + std::string(states ? GameStateName(current) : "no state") + ")");
                return Outcome::Next;
            }
            return Outcome::Wait;
        }
        case Kind::Screenshot:
            if (!host.SaveScreenshot(step.target)) Fail(step, "the picture could not be written");
            return Outcome::Next;
        case Kind::ExpectText:
            if (!TextShown(engine, step.target)) Fail(step, "no text \"" + step.target + "\" is on screen");
            return Outcome::Next;
        case Kind::Tap:
            Fail(step, "this build has no UI elements to tap");
            return Outcome::Next;
        case Kind::Song:
            Fail(step, "this build cannot change the song while it runs");
            return Outcome::Next;
    }
    return Outcome::Next;
}

void ScenarioRunner::Fail(const ScriptStep& step, const std::string& why) {
    m_failure = "line " + std::to_string(step.line) + " (" + step.source + "): " + why;
}

std::string ScenarioRunner::WhereItStopped() const {
    if (m_next >= m_steps.size()) return {};
    const ScriptStep& step = m_steps[m_next];
    return "line " + std::to_string(step.line) + " (" + step.source + ")";
}

}  // namespace mivo
