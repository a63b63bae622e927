/*
 * Lets tests drive the cat's components without real art or a saved profile: the fakes note what
 * was asked of them in plain containers and answer queries from maps and fields the test fills in.
 * The fixture builds its object tree inactive, so a test first finishes the wiring, then calls
 * Wake, then advances time with Frame or Run. Game state reaches the components through the static
 * event that Enter raises. Assertions afterwards read the recorded requests, the log or the
 * components themselves.
 */
#pragma once
// Recording fakes of the skeleton and the state machine the cat's behaviour
// drives, and a small engine fixture with one cat object tree:
//   Cat (CatMovement)  > Body (the component under test)  and  Mouth, Anticipation
// whose collision components are real; tests raise their events directly.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cats/anim/cat_animator.h"
#include "cats/anim/cat_skeleton.h"
#include "cats/cat_body_anim_collision.h"
#include "cats/cat_body_logic_collision.h"
#include "cats/cat_movement.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "notefield/eatable_object.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/render/sprite_renderer.h"
#include "platform/store/key_value_store.h"
#include "support/game_statics.h"

namespace mivo::anim_test {

// Seconds in one simulated frame at 60 a second, the default step of Frame and the unit Run
// divides by.
constexpr double kFrame = 1.0 / 60;

// Every body-track request as "name" (loops end in "~"), with its scale and start.
class RecordingSkeleton : public CatSkeleton {
public:
    // One accepted request, whatever its track. A timeScale of 0 is a pose held at startAt.
    struct Call {
        int track;
        std::string name;
        bool loop;
        float timeScale;
        float startAt;
    };
    std::vector<Call> calls;
    std::vector<int> cleared;
    // Clip lengths in seconds. A name that is not listed reads as 0, so leaving one out plays the
    // part of a missing clip.
    std::map<std::string, float> durations;
    std::map<std::string, float> bites;
    std::set<std::string> skins{"classic", "ginger"};
    std::string skin = "classic";

    // An empty name is refused and counted apart, so calls holds named clips only and a test can
    // assert that nothing asked for an empty one.
    bool SetAnimation(int track, const Play& play) override {
        if (play.name.empty()) {
            emptyRequests++;
            return false;
        }
        calls.push_back({track, play.name, play.loop, play.timeScale, play.startAt});
        return true;
    }
    void ClearTrack(int track) override { cleared.push_back(track); }
    float Duration(const std::string& name) const override {
        // find rather than operator[], which would insert the name and cannot be used in a const
        // method.
        auto found = durations.find(name);
        return found == durations.end() ? 0 : found->second;
    }
    float BiteTime(const std::string& name) const override {
        auto found = bites.find(name);
        return found == bites.end() ? 0 : found->second;
    }
    // A refused name leaves skin as it was, so a test can check that the old skin stays on.
    bool SetSkin(const std::string& name) override {
        if (!skins.count(name)) return false;
        skin = name;
        return true;
    }

    // The body track's clips in order, loops marked with "~".
    std::vector<std::string> Body() const {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            if (c.track == kBodyTrack) out.push_back(c.name + (c.loop ? "~" : ""));
        }
        return out;
    }
    // Gives an empty string when nothing has played on the body track, so a test can compare
    // without checking first.
    std::string LastBody() const {
        const auto body = Body();
        return body.empty() ? "" : body.back();
    }
    // Plays of `name` from its beginning (holds and re-timings start later).
    int Starts(const std::string& name) const {
        int n = 0;
        // A clip held at its start (scale 0, start 0) and then released (scale 1.25, start 0)
        // counts once here, while CountBody gives 2.
        for (const Call& c : calls) n += (c.track == kBodyTrack && c.name == name && c.startAt == 0 && c.timeScale > 0) ? 1 : 0;
        return n;
    }
    int CountBody(const std::string& name) const {
        int n = 0;
        for (const Call& c : calls) n += (c.track == kBodyTrack && c.name == name) ? 1 : 0;
        return n;
    }
    int emptyRequests = 0;
};

// Every request as a line: "trigger X", "reset X", "bool X=1", "int X=0", "speed 0.5", "play X", "default".
class RecordingAnimator : public CatAnimator {
public:
    std::vector<std::string> log;
    std::optional<std::string> state = "Idle_Start";  // nullopt: queries fail
    // Clip lengths for ClipLength. Unlike the skeleton's durations, an unlisted name gives
    // nullopt, not 0.
    std::map<std::string, float> clips;

    void SetTrigger(const std::string& name) override { log.push_back("trigger " + name); }
    void ResetTrigger(const std::string& name) override { log.push_back("reset " + name); }
    void SetBool(const std::string& name, bool value) override {
        log.push_back("bool " + name + "=" + (value ? "1" : "0"));
    }
    void SetInteger(const std::string& name, int value) override {
        log.push_back("int " + name + "=" + std::to_string(value));
    }
    // Three answers: nullopt when state is unset, otherwise whether the names match, so a failed
    // query differs from "not in that state".
    std::optional<bool> IsInState(const std::string& name) const override {
        if (!state) return std::nullopt;
        return *state == name;
    }
    // The state name doubles as the clip name, so setting state changes both queries together.
    std::optional<std::string> CurrentClipName() const override { return state; }
    std::optional<float> ClipLength(const std::string& clip) const override {
        auto found = clips.find(clip);
        if (found == clips.end()) return std::nullopt;
        return found->second;
    }
    // std::to_string writes six decimals: a speed of 0.5 is logged as "speed 0.500000", and Count
    // compares whole lines.
    void SetSpeed(float speed) override { log.push_back("speed " + std::to_string(speed)); }
    void PlayState(const std::string& name) override { log.push_back("play " + name); }
    void ResetToDefault() override { log.push_back("default"); }

    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : log) n += l == line ? 1 : 0;
        return n;
    }
    // Lines that are not the bool "is_Idle_Playing" every state change writes.
    std::vector<std::string> Without(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : log) {
            // rfind with position 0 can match only at the start of the line, which makes this a
            // "starts with" test.
            if (l.rfind(prefix, 0) != 0) out.push_back(l);
        }
        return out;
    }
};

// A note that only says whether it is long, and carries the data a test gives it.
class TestNote : public EatableObject {
public:
    bool isLong = false;
    bool IsLongNote() const override { return isLong; }
    // Takes milliseconds; a test that works in seconds multiplies by 1000 first.
    void SetChartMs(double ms) { m_noteData.timeSinceMidiPlayed = ms; }
    void Set(int velocity, CatIndex cat) {
        m_noteData.velocity = velocity;
        m_catIndex = cat;
    }
};

// The raw pointers belong to the engine's world and are good from SetUp until TearDown resets the
// engine. A derived fixture calls this SetUp before its own, since it needs engine and cat.
class CatFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetGameStatics();
        m_store = KeyValueStore::OpenInMemory();
        // Only a raw pointer is handed over; m_store keeps ownership, so TearDown has to detach it
        // before the fixture is destroyed.
        SettingManager::UseStore(m_store.get());
        engine = std::make_unique<Engine>();
        World& world = engine->GetWorld();
        cat = &world.CreateObject("LeftCat");
        // Stays inactive while components are added and wired, until the test calls Wake.
        cat->SetActive(false);
        movement = &cat->AddComponent<CatMovement>();
        movement->isLeft = true;
        GameObject& mouthObject = world.CreateObject("Mouth", cat);
        mouth = &mouthObject.AddComponent<CatBodyLogicCollision>();
        mouth->eatPosition = &mouthObject.AddComponent<SpriteRenderer>();
        GameObject& anticipationObject = world.CreateObject("Anticipation", cat);
        anticipation = &anticipationObject.AddComponent<CatBodyAnimCollision>();
        anticipation->autoHitLeftLimit = &world.CreateObject("AutoHitLeft", cat).GetTransform();
        anticipation->autoHitRightLimit = &world.CreateObject("AutoHitRight", cat).GetTransform();
        anticipation->catMovement = movement;
        body = &world.CreateObject("Body", cat);
    }
    void TearDown() override {
        // The engine goes first, so its components are destroyed while the settings store is still
        // attached.
        engine.reset();
        SettingManager::UseStore(nullptr);
        test_support::ClearGameSeams();
    }
    void Wake() { cat->SetActive(true); }
    void Frame(double seconds = kFrame) { engine->RunFrame(seconds); }
    void Run(double seconds) {
        // Rounds to the nearest whole frame: 0.04 s is 2.4 frames and runs 2. Plain truncation
        // could lose a frame when the division lands just under a whole number.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) Frame();
    }
    static void Enter(GameState state) { StatesManager::OnGameStateChanged.Raise(state); }

    // Declared before engine, so it exists before the engine is made and outlives it, and can
    // catch messages from its whole life.
    ScopedLogCapture log;
    std::unique_ptr<Engine> engine;
    GameObject* cat = nullptr;
    GameObject* body = nullptr;
    CatMovement* movement = nullptr;
    CatBodyLogicCollision* mouth = nullptr;
    CatBodyAnimCollision* anticipation = nullptr;

private:
    std::unique_ptr<KeyValueStore> m_store;
};

}  // namespace mivo::anim_test
