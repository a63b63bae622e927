#pragma once
// The play field's input side in a headless engine: the state machine, a camera
// over the field, the two touch areas and the two cats with their CatMovement.
// Frames are driven by hand: each Step() starts the input frame, lets the test feed
// pointers and keys, then runs one frame of 1/60 s.
//
// The screen is 540 x 960 pixels unless a test sets another size before LoadMain(),
// so one screen pixel of drag is 2 canvas units (1080 / 540).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/game_statics.h"
#include "cats/cat_movement.h"
#include "cats/cat_swipe_control.h"
#include "core/canvas_util.h"
#include "core/setting_manager.h"
#include "core/states/states_fixture.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"

namespace mivo {

struct CatSwipeControlTestPeer {
    // The eat position the scene controller would give, without one.
    static void SetCat(CatSwipeControl& control, Transform& cat) {
        control.m_catTransform = &cat;
        control.m_catAlive = cat.Owner().AliveToken();
        const float offset = std::abs(control.m_offsetXFromCat);
        control.m_offsetXFromCat = control.swipeType == CatSwipeControl::SwipeType::RIGHT ? offset : -offset;
    }
    static Rect CatRect(const CatSwipeControl& control) { return control.m_catInteractionRect; }
    static bool RectPlaced(const CatSwipeControl& control) { return control.m_rectPlaced; }
    static bool RectShown(const CatSwipeControl& control) { return control.m_rectShown; }
    static bool CheckInteraction(const CatSwipeControl& control) { return control.m_checkInteraction; }
    static Vec2 RectCanvasSize(const CatSwipeControl& control) { return control.m_catRectCanvasSize; }
};

// Everything the touch areas raise, in order.
class SwipeRecorder {
public:
    SwipeRecorder() {
        using C = CatSwipeControl;
        m_subs.push_back(C::OnPointerLeftDown.Subscribe([this] { events.push_back("L down"); }));
        m_subs.push_back(C::OnPointerRightDown.Subscribe([this] { events.push_back("R down"); }));
        m_subs.push_back(C::OnPointerLeftUp.Subscribe([this] { events.push_back("L up"); }));
        m_subs.push_back(C::OnPointerRightUp.Subscribe([this] { events.push_back("R up"); }));
        m_subs.push_back(C::OnPointerLeftMove.Subscribe([this](Vec2 d) {
            events.push_back("L move");
            leftMoves.push_back(d);
        }));
        m_subs.push_back(C::OnPointerRightMove.Subscribe([this](Vec2 d) {
            events.push_back("R move");
            rightMoves.push_back(d);
        }));
        m_subs.push_back(C::OnCharacterTap.Subscribe([this](C::SwipeType side) {
            taps.push_back(side);
            events.push_back(side == C::SwipeType::LEFT ? "L tap" : "R tap");
        }));
        m_subs.push_back(C::OnCharacterSwipe.Subscribe([this](C::SwipeType side) {
            swipes.push_back(side);
            events.push_back(side == C::SwipeType::LEFT ? "L swipe" : "R swipe");
        }));
    }
    void Clear() {
        events.clear();
        leftMoves.clear();
        rightMoves.clear();
        taps.clear();
        swipes.clear();
    }
    static float SumX(const std::vector<Vec2>& moves) {
        float sum = 0;
        for (Vec2 d : moves) sum += d.x;
        return sum;
    }

    std::vector<std::string> events;
    std::vector<Vec2> leftMoves;
    std::vector<Vec2> rightMoves;
    std::vector<CatSwipeControl::SwipeType> taps;
    std::vector<CatSwipeControl::SwipeType> swipes;

private:
    std::vector<Subscription> m_subs;
};

class SteerFixture : public StatesFixture {
protected:
    static constexpr float kHomeX = 2.5f;
    static constexpr float kMouthY = -3.0f;

    SteerFixture() {
        test_support::ResetGameStatics();
        engine.GetInput().SetScreenSize({540, 960});
        engine.Scenes().Register("Main", [this](World& world) { BuildMain(world); });
    }
    ~SteerFixture() override {
        CatSwipeControl::isEnabled = true;
        SettingManager::ResetDefaultsForTests();
        GameSystem::ResetForTests();
    }

    void BuildMain(World& world) {
        GameObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.GetTransform().SetPosition({0, -1.1f});
        camera = &cameraObject.AddComponent<Camera>();
        camera->orthographicSize = 8.9f;
        camera->isMain = true;

        GameObject& leftArea = world.CreateObject("LeftTouch");
        leftControl = &leftArea.AddComponent<CatSwipeControl>();
        leftControl->swipeType = CatSwipeControl::SwipeType::LEFT;
        GameObject& rightArea = world.CreateObject("RightTouch");
        rightControl = &rightArea.AddComponent<CatSwipeControl>();
        rightControl->swipeType = CatSwipeControl::SwipeType::RIGHT;
        leftControl->otherSwipe = rightControl;
        rightControl->otherSwipe = leftControl;
        canvas = &world.CreateObject("GameplayCanvas").AddComponent<CanvasUtil>();
        leftControl->canvasUtil = canvas;
        rightControl->canvasUtil = canvas;

        leftCat = &BuildCat(world, "LeftCat", true);
        rightCat = &BuildCat(world, "RightCat", false);
    }

    // A cat as the cat builder makes it: fields set before it wakes, a Body child
    // that is mirrored to face the movement.
    CatMovement& BuildCat(World& world, const std::string& name, bool isLeft) {
        GameObject& cat = world.CreateObject(name);
        cat.SetTag("Cat");
        cat.SetActive(false);
        cat.GetTransform().SetPosition({isLeft ? -kHomeX : kHomeX, kMouthY});
        GameObject& body = world.CreateObject("Body", &cat);
        body.GetTransform().SetLocalScale({1.25f, 1.25f});
        CatMovement& movement = cat.AddComponent<CatMovement>();
        movement.isLeft = isLeft;
        movement.body = &body.GetTransform();
        cat.SetActive(true);
        return movement;
    }

    void LoadMain() { LoadScene("Main"); }
    // Main loaded, the machine in Playing, the cats at home.
    void ReachPlayingAtHome() {
        ASSERT_NO_FATAL_FAILURE(ReachPlaying());
        Settle();
    }

    // One frame: the input frame begins, `feed` adds this frame's input, the frame runs.
    void Step(const std::function<void(Input&)>& feed = {}) {
        Input& input = engine.GetInput();
        input.BeginFrame();
        if (feed) feed(input);
        engine.RunFrame(kFrame);
        // No event of this frame may be seen again by frames run without Step.
        input.BeginFrame();
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    // Frames until the cats stand at their targets (the smoothing halves the gap each frame).
    void Settle() { Steps(40); }

    void Down(int id, Vec2 at) {
        Step([&](Input& in) { in.PointerDown(id, at); });
    }
    void Move(int id, Vec2 to) {
        Step([&](Input& in) { in.PointerMove(id, to); });
    }
    void Up(int id, Vec2 at) {
        Step([&](Input& in) { in.PointerUp(id, at); });
    }

    // Puts the machine in `from` and asks for `to` through its map.
    bool Enter(GameState from, GameState to) {
        StatesManagerTestPeer::PutInState(*machine, from, from);
        return StatesManagerTestPeer::Request(*machine, to);
    }

    float CatX(const CatMovement& cat) const { return cat.GetTransform().Position().x; }
    static float BodyScaleX(const CatMovement& cat) { return cat.body->LocalScale().x; }

    // Screen pixels of the left and right halves of the 540-wide screen.
    static constexpr Vec2 kLeftFinger{135, 200};
    static constexpr Vec2 kRightFinger{405, 200};

    Camera* camera = nullptr;
    CanvasUtil* canvas = nullptr;
    CatSwipeControl* leftControl = nullptr;
    CatSwipeControl* rightControl = nullptr;
    CatMovement* leftCat = nullptr;
    CatMovement* rightCat = nullptr;
};

}  // namespace mivo
