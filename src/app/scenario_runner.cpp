/*
 * Carries out parsed script steps against a running game, in two halves around each frame.
 * AfterFrame has Run carry out steps until one answers Wait or queues a press that must first be
 * released. What the steps ask of the input lands in m_thisFrame and m_nextFrame; BeforeFrame
 * sends the first list to Input and moves the second one up. Both calls are therefore needed once
 * per frame, in that order. A step that cannot be done goes through Fail, and the message it
 * leaves in m_failure stops the loop for good.
 */
#include "app/scenario_runner.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/auto_player.h"
#include "app/current_song_loader.h"
#include "catalogue/song_manager.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/host/game_host.h"
#include "platform/render/text_renderer.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace mivo {
namespace {

// Where the script's fingers rest: below the cats, as a thumb would.
constexpr float kFingerHeight = 0.2f;

std::string Seconds(double seconds) {
    char text[32];
    // %g drops trailing zeros: 30.0 reads "30 s" and 0.5 reads "0.5 s".
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

// What a player can read now, UI first, for a message saying what was there instead.
std::string ShownTexts(Engine& engine) {
    // Keeps the message short on a full screen: of ten texts the first eight are named, followed
    // by "and 2 more".
    constexpr std::size_t kMostNamed = 8;
    std::vector<std::string> texts;
    if (const UiSystem* ui = UiSystem::Of(engine)) texts = ui->VisibleTexts();
    for (const TextRenderer* text : engine.GetWorld().FindObjectsOfType<TextRenderer>()) {
        // A label can be enabled and still be invisible, once it has faded to alpha 0. TextShown
        // uses the same test, so the message and the check agree on what is shown.
        if (text->IsActiveAndEnabled() && text->color.a > 0 && !text->text.empty()) texts.push_back(text->text);
    }
    if (texts.empty()) return " (no text is on screen)";
    std::string named = " (on screen:";
    for (std::size_t i = 0; i < texts.size() && i < kMostNamed; ++i) named += (i ? ", \"" : " \"") + texts[i] + "\"";
    if (texts.size() > kMostNamed) named += " and " + std::to_string(texts.size() - kMostNamed) + " more";
    return named + ")";
}

// On the UI, or a text of the play field (its prompts are texts in the world).
bool TextShown(Engine& engine, const std::string& wanted) {
    if (const UiSystem* ui = UiSystem::Of(engine); ui && ui->FindVisibleText(wanted)) return true;
    for (const TextRenderer* text : engine.GetWorld().FindObjectsOfType<TextRenderer>()) {
        if (text->IsActiveAndEnabled() && text->color.a > 0 && text->text == wanted) return true;
    }
    return false;
}

}  // namespace

ScenarioRunner::ScenarioRunner(std::vector<ScriptStep> steps) : m_steps(std::move(steps)) {}

Vec2 ScenarioRunner::FingerPosition(Engine& engine, bool leftHalf) const {
    const ScreenSize screen = engine.GetInput().Screen();
    // The middle of a half is at a quarter or three quarters of the width: on a 1280 by 720 screen
    // the left finger rests at (320, 144) and the right one at (960, 144).
    return {static_cast<float>(screen.width) * (leftHalf ? 0.25f : 0.75f),
            static_cast<float>(screen.height) * kFingerHeight};
}

void ScenarioRunner::BeforeFrame(Engine& engine) {
    Input& input = engine.GetInput();
    for (const PendingInput& pending : m_thisFrame) {
        // Each half keeps its own finger id, so a release ends the same touch that its hold began.
        const int finger = pending.leftHalf ? kLeftFingerId : kRightFingerId;
        switch (pending.kind) {
            case PendingInput::Kind::KeyDown: input.KeyDown(pending.key); break;
            case PendingInput::Kind::KeyUp: input.KeyUp(pending.key); break;
            case PendingInput::Kind::FingerDown: input.PointerDown(finger, FingerPosition(engine, pending.leftHalf)); break;
            case PendingInput::Kind::FingerUp: input.PointerUp(finger, FingerPosition(engine, pending.leftHalf)); break;
            case PendingInput::Kind::TapDown: input.PointerDown(kTapFingerId, pending.at); break;
            case PendingInput::Kind::TapUp: input.PointerUp(kTapFingerId, pending.at); break;
        }
    }
    // Called once per frame, this sends a press now and its release at the next call. The input
    // queued here must be sent before the lists move, or a press would be lost.
    m_thisFrame = std::move(m_nextFrame);
    m_nextFrame.clear();
}

void ScenarioRunner::AfterFrame(Engine& engine, GameHost& host) {
    const double now = engine.GetTime().RealtimeSinceStartup();
    // A key or a tap takes the next two frames (down, then up); the step after it
    // sees what it did.
    if (m_inputFrames > 0 && --m_inputFrames > 0) return;
    // Several steps can run after one frame, as only waits and key or tap input stop the loop.
    // Hold left and hold right on neighbouring lines therefore go down together in the next frame.
    while (!Ended()) {
        const ScriptStep& step = m_steps[m_next];
        // The clock of a step starts when the step is first looked at, and -1 marks it as not
        // started. It is set back to -1 below, so the next step does not inherit the time this one
        // took.
        if (m_stepBegan < 0) m_stepBegan = now;
        if (Run(step, engine, host, now) == Outcome::Wait) return;
        ++m_next;
        m_stepBegan = -1;
        if (m_inputFrames > 0) return;
    }
}

ScenarioRunner::Outcome ScenarioRunner::Run(const ScriptStep& step, Engine& engine, GameHost& host, double now) {
    using Kind = ScriptStep::Kind;
    switch (step.kind) {
        case Kind::Key:
            // Steps run after a frame, so m_thisFrame means the frame about to come. The count of
            // 2 holds the script back after the press frame and lets it go on after the release
            // frame.
            m_thisFrame.push_back({PendingInput::Kind::KeyDown, step.key, true, {}});
            m_nextFrame.push_back({PendingInput::Kind::KeyUp, step.key, true, {}});
            m_inputFrames = 2;
            return Outcome::Next;
        case Kind::Hold: {
            // The flags follow the script, not the screen: they change here, while the finger
            // itself moves in the next frame. A release written straight after its hold is
            // therefore accepted, and both reach Input in that order.
            bool& held = step.leftHalf ? m_leftHeld : m_rightHeld;
            if (held) {
                Fail(step, "that half is held already");
                return Outcome::Next;
            }
            held = true;
            // Key::Back only fills the field; BeforeFrame does not read the key of a finger or a
            // tap.
            m_thisFrame.push_back({PendingInput::Kind::FingerDown, Key::Back, step.leftHalf, {}});
            return Outcome::Next;
        }
        case Kind::Release: {
            bool& held = step.leftHalf ? m_leftHeld : m_rightHeld;
            if (!held) {
                Fail(step, "that half is not held");
                return Outcome::Next;
            }
            held = false;
            m_thisFrame.push_back({PendingInput::Kind::FingerUp, Key::Back, step.leftHalf, {}});
            return Outcome::Next;
        }
        case Kind::Wait:
            // The 1e-9 absorbs rounding in the subtraction: a wait of 0.5 s that measures
            // 0.4999999999 s ends now instead of one frame later. A wait of 0 never costs a frame.
            return now - m_stepBegan + 1e-9 >= step.seconds ? Outcome::Next : Outcome::Wait;
        case Kind::WaitState: {
            const StatesManager* states = StatesManager::Instance();
            const GameState current = states ? states->GAMESTATE() : GameState::None;
            // The state is compared before the time limit, so a state that comes in the very frame
            // the limit runs out still counts.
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
            // Looks once, at the state after this frame, and fails straight away. WaitText below
            // makes the same check after every frame until its limit.
            if (!TextShown(engine, step.target)) {
                Fail(step, "no text \"" + step.target + "\" is on screen" + ShownTexts(engine));
            }
            return Outcome::Next;
        case Kind::WaitText:
            if (TextShown(engine, step.target)) return Outcome::Next;
            if (now - m_stepBegan >= step.seconds) {
                Fail(step, "no text \"" + step.target + "\" came in " + Seconds(step.seconds) + ShownTexts(engine));
                return Outcome::Next;
            }
            return Outcome::Wait;
        case Kind::Steer:
        case Kind::Autoplay:
            // Steer changes a flag and leaves the component enabled, while Autoplay switches the
            // component itself on or off.
            if (AutoPlayer* player = AutoPlayer::Instance()) {
                if (step.kind == Kind::Steer) {
                    player->steer = step.on;
                } else {
                    player->SetEnabled(step.on);
                }
            } else {
                Fail(step, "there is no built-in player to steer (start the game with --autoplay)");
            }
            return Outcome::Next;
        case Kind::Tap:
            Tap(step, engine);
            // A tap that failed has queued nothing, so there are no input frames to wait for.
            m_inputFrames = Failed() ? 0 : 2;
            return Outcome::Next;
        case Kind::Song:
            return ChooseSong(step, engine, now);
    }
    return Outcome::Next;
}

void ScenarioRunner::Tap(const ScriptStep& step, Engine& engine) {
    const UiSystem* ui = UiSystem::Of(engine);
    const UiNode* node = nullptr;
    // A quoted target is looked up by the text shown, a bare one by id. The cast gives both
    // branches of the conditional the same pointer type.
    if (ui) node = step.byText ? static_cast<const UiNode*>(ui->FindVisibleText(step.target)) : ui->FindVisibleById(step.target);
    if (!node) {
        Fail(step, step.byText ? "no text \"" + step.target + "\" is on screen" + ShownTexts(engine)
                               : "no element '" + step.target + "' is on screen");
        return;
    }
    const std::optional<Vec2> at = ui->TapPoint(*node);
    if (!at) {
        Fail(step, "it is covered: a tap there reaches something else");
        return;
    }
    // Down in the next frame, up in the one after: a quick tap, as a finger makes it.
    m_thisFrame.push_back({PendingInput::Kind::TapDown, Key::Back, true, *at});
    m_nextFrame.push_back({PendingInput::Kind::TapUp, Key::Back, true, *at});
}

ScenarioRunner::Outcome ScenarioRunner::ChooseSong(const ScriptStep& step, Engine& engine, double now) {
    SongManager* songs = SongManager::Instance();
    if (!songs || !songs->IsInitialized()) {
        // Measured from m_stepBegan like the other waits; returning Wait keeps the step current,
        // so this runs again after the next frame.
        if (now - m_stepBegan < kDefaultStateWaitSeconds) return Outcome::Wait;
        Fail(step, "the song catalogue did not load in " + Seconds(kDefaultStateWaitSeconds));
        return Outcome::Next;
    }
    const SongInfo* song = songs->FindSong(step.target);
    if (!song) {
        Fail(step, "no song with the id '" + step.target + "'");
        return Outcome::Next;
    }
    // Before the play field exists it loads the current song itself.
    GameObject* field = engine.Scenes().ActiveSceneName() == StatesManager::gameplayScene
                            ? engine.GetWorld().FindByName("CurrentSongLoader")
                            : nullptr;
    CurrentSongLoader* loader = field ? field->GetComponent<CurrentSongLoader>() : nullptr;
    if (!loader) {
        // With no loader to hand the song to, setting it as current is all that can be done here.
        songs->SetCurrentSong(*song);
        return Outcome::Next;
    }
    // As a player changes songs: a round being played is paused and left first,
    // and a tutorial left this way is over (as the pause window's Home ends it;
    // the tutorial itself turns a pause into a resume).
    StatesManager* states = StatesManager::Instance();
    // Only Playing needs the pause; in other states the loader is asked directly and may refuse.
    if (states && states->GAMESTATE() == GameState::Playing) {
        songs->FinishTutorial();
        states->PauseGame();
    }
    if (!loader->ChangeSong(step.target)) Fail(step, "the game refused the change (its log says why)");
    return Outcome::Next;
}

void ScenarioRunner::Fail(const ScriptStep& step, const std::string& why) {
    m_failure = "line " + std::to_string(step.line) + " (" + step.source + "): " + why;
}

std::string ScenarioRunner::WhereItStopped() const {
    // Empty once every step has been passed, as there is no current step to name.
    if (m_next >= m_steps.size()) return {};
    const ScriptStep& step = m_steps[m_next];
    return "line " + std::to_string(step.line) + " (" + step.source + ")";
}

}  // namespace mivo
