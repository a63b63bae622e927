#pragma once
// Plays a script (scenario_script.h) over the frames of a running game, on either
// backend, through the platform input a player's fingers and keys reach.
//
// Each frame, once it is drawn, the runner carries out steps until one has to
// wait (a state that has not come, seconds that have not passed) or the script
// is done; what a step asks of the input (a key, a finger down or up) reaches the
// next frame, as a person's input would. A key is down for one frame and up in
// the next, and the step after it runs once it is up. The script's fingers rest at a fifth of the screen's height, in the
// middle of their half.
//
// A tap finds its element (by id, or by the text it shows) on the UI and taps
// where a finger would reach it: down in the next frame, up in the one after. A
// song step waits for the catalogue to have loaded its lists; on the play field
// it pauses a round being played and hands the song to the field's song loader
// (back Home, the song becomes the current one and loads); before the play field
// exists it makes the song the current one, which the field then loads.
//
// A step that cannot be done (a state that did not come in time, a text that is
// not there, a release of a half that is not held, an unknown song) ends the
// script: Failure() then names the line and the step.

#include <string>
#include <vector>

#include "app/scenario_script.h"
#include "platform/engine/math.h"

namespace mivo {

class Engine;
class GameHost;

class ScenarioRunner {
public:
    static constexpr int kLeftFingerId = 8001;
    static constexpr int kRightFingerId = 8002;
    static constexpr int kTapFingerId = 8003;

    explicit ScenarioRunner(std::vector<ScriptStep> steps);

    // Before the frame runs, after the platform's own input is in.
    void BeforeFrame(Engine& engine);
    // After the frame is drawn: runs the steps whose time has come.
    void AfterFrame(Engine& engine, GameHost& host);

    bool Done() const { return m_next >= m_steps.size() && m_failure.empty(); }
    bool Failed() const { return !m_failure.empty(); }
    // Ends the script: done, or failed.
    bool Ended() const { return Done() || Failed(); }
    // "line N (step): why"; empty unless Failed().
    const std::string& Failure() const { return m_failure; }
    // The step the script was at, for a run that stopped before the script ended.
    std::string WhereItStopped() const;

private:
    enum class Outcome { Next, Wait };
    Outcome Run(const ScriptStep& step, Engine& engine, GameHost& host, double now);
    void Fail(const ScriptStep& step, const std::string& why);
    Vec2 FingerPosition(Engine& engine, bool leftHalf) const;
    void Tap(const ScriptStep& step, Engine& engine);
    Outcome ChooseSong(const ScriptStep& step, Engine& engine, double now);

    struct PendingInput {
        enum class Kind { KeyDown, KeyUp, FingerDown, FingerUp, TapDown, TapUp } kind;
        Key key = Key::Back;
        bool leftHalf = true;
        Vec2 at;  // TapDown, TapUp
    };

    std::vector<ScriptStep> m_steps;
    std::size_t m_next = 0;
    double m_stepBegan = -1;  // when the current waiting step began; -1: not begun
    std::vector<PendingInput> m_thisFrame;
    std::vector<PendingInput> m_nextFrame;  // a key's release, one frame after its press
    int m_inputFrames = 0;  // frames a key's or a tap's input still takes
    bool m_leftHeld = false;
    bool m_rightHeld = false;
    std::string m_failure;
};

}  // namespace mivo
