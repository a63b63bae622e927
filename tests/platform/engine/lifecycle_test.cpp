/*
 * Checks when the engine calls a component's hooks by comparing an ordered log with the exact
 * sequence expected. Recorder components append to the fixture's log, the test changes objects or
 * runs frames, and clearing the log between steps isolates the calls of the next one. Adding a
 * component and switching objects on or off call hooks at once, while Start, the updates and
 * deferred destruction happen inside RunFrame. The last test covers a hook that runs while the
 * engine itself is being destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "support/frame_step.h"

namespace mivo {
namespace {

using test_support::kFrame;

// Writes every lifecycle call as "<name>.<hook>" into a shared log.
class Recorder : public Component {
public:
    // Keeps a reference to the log, so the log must outlive the component, including its
    // OnDestroy.
    Recorder(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    std::function<void()> onUpdate;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool hasFocus) override { Note(hasFocus ? "FocusOn" : "FocusOff"); }

private:
    void Note(const char* hook) { m_log.push_back(m_name + "." + hook); }
    std::vector<std::string>& m_log;
    std::string m_name;
};

class Lifecycle : public testing::Test {
protected:
    std::vector<std::string> log;  // outlives the engine: teardown still writes to it
    Engine engine;
    // Bound from engine, so it must be declared after it: members are initialised in declaration
    // order.
    World& world = engine.GetWorld();
};

TEST_F(Lifecycle, FirstFramesOfAComponent) {
    GameObject& o = world.CreateObject("o");
    o.AddComponent<Recorder>(log, "r");
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    log.clear();
    engine.RunFrame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    log.clear();
    engine.RunFrame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject& o = world.CreateObject("o");
    auto& r = o.AddComponent<Recorder>(log, "r");
    engine.RunFrame(kFrame);
    log.clear();
    GameObject& killer = world.CreateObject("killer");
    auto& k = killer.AddComponent<Recorder>(log, "k");
    engine.RunFrame(kFrame);  // k starts
    // Installed after k's first frame, so that the request falls in the frame whose log is
    // checked.
    k.onUpdate = [&] { world.Destroy(o); };
    (void)r;
    log.clear();
    engine.RunFrame(kFrame);
    // o already updated before k asked; nothing of o runs after the request but its teardown.
    EXPECT_EQ(log, (std::vector<std::string>{"r.Update", "k.Update", "k.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(world.FindByName("o"), nullptr);
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject& o = world.CreateObject("o");
    auto& r = o.AddComponent<Recorder>(log, "r");
    engine.RunFrame(kFrame);
    r.onUpdate = [&] {
        r.onUpdate = nullptr;
        world.CreateObject("child").AddComponent<Recorder>(log, "n");
    };
    log.clear();
    engine.RunFrame(kFrame);
    // The child wakes inside r's Update, so its calls land between r.Update and r.LateUpdate. It
    // gets no Start, Update or LateUpdate in this frame, although it is already enabled.
    EXPECT_EQ(log, (std::vector<std::string>{"r.Update", "n.Awake", "n.OnEnable", "r.LateUpdate"}));
    log.clear();
    engine.RunFrame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"n.Start", "r.Update", "n.Update", "r.LateUpdate", "n.LateUpdate"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesItsChildrenAndReactivatingEnablesThem) {
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent);
    parent.AddComponent<Recorder>(log, "p");
    child.AddComponent<Recorder>(log, "c");
    log.clear();
    parent.SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    // The child's own flag is untouched; it is inactive only through its parent, so reactivating
    // the parent is enough to bring it back.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    log.clear();
    engine.RunFrame(kFrame);
    EXPECT_TRUE(log.empty()) << "inactive objects get no Start or Update";
    parent.SetActive(true);
    engine.RunFrame(kFrame);
    // No frame ran while the components were active before, so Start is still due. Both Starts
    // come before the first Update.
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnEnable", "c.OnEnable", "p.Start", "c.Start", "p.Update", "c.Update",
                                             "p.LateUpdate", "c.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentOnAnInactiveObjectWakesWhenTheObjectFirstActivates) {
    GameObject& o = world.CreateObject("o");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>(log, "r");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(r.LifeState(), Component::Life::Constructed);
    o.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentIsAwakeButNotEnabled) {
    GameObject& o = world.CreateObject("o");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>(log, "r");
    // Awake follows the object's activation, while OnEnable also needs the component's own flag;
    // switching that off first separates the two.
    r.SetEnabled(false);
    o.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake"}));
    r.SetEnabled(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(Lifecycle, TemplateCopyWakesAfterTheWholeRecipeIsBuilt) {
    int seenValue = -1;
    struct Valued : Component {
        int value = 0;
        int* seen = nullptr;
        // Dereferences seen without a check, so it relies on the recipe finishing first. On an
        // active object AddComponent wakes a component at once, when seen would still be null.
        void Awake() override { *seen = value; }
    };
    Template recipe{"thing", [&](GameObject& root) {
                        auto& v = root.AddComponent<Valued>();
                        v.seen = &seenValue;
                        v.value = 7;  // set after AddComponent, as scene values are
                        root.GetWorld().CreateObject("part", &root).AddComponent<Recorder>(log, "part");
                        root.SetTag("Eatable");
                    }};
    GameObject& copy = world.Instantiate(recipe);
    EXPECT_EQ(seenValue, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"part.Awake", "part.OnEnable"}));
    EXPECT_EQ(world.FindWithTag("Eatable"), &copy);
}

TEST_F(Lifecycle, FocusReachesEveryLiveComponent) {
    world.CreateObject("a").AddComponent<Recorder>(log, "a");
    GameObject& b = world.CreateObject("b");
    b.AddComponent<Recorder>(log, "b");
    engine.RunFrame(kFrame);
    // An inactive object is left out, so b logs nothing for the focus changes below.
    b.SetActive(false);
    log.clear();
    engine.SetFocus(false);
    engine.SetFocus(false);  // repeated reports are one change
    engine.SetFocus(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a.FocusOff", "a.FocusOn"}));
}

TEST_F(Lifecycle, ListenWhileEnabledFollowsEnableAndDisable) {
    Event<int> event;
    std::vector<int> heard;
    struct Listener : Component {
        Event<int>* event = nullptr;
        std::vector<int>* heard = nullptr;
        // Registered once; the listener then comes and goes with the enabled state, with no code
        // in OnEnable or OnDisable.
        void Awake() override { ListenWhileEnabled(*event, [this](int v) { heard->push_back(v); }); }
    };
    GameObject& o = world.CreateObject("o");
    // Awake dereferences event, so the object stays inactive until both pointers are set.
    o.SetActive(false);
    auto& l = o.AddComponent<Listener>();
    l.event = &event;
    l.heard = &heard;
    o.SetActive(true);
    event.Raise(1);
    l.SetEnabled(false);
    event.Raise(2);
    l.SetEnabled(true);
    event.Raise(3);
    o.SetActive(false);
    event.Raise(4);
    // Switched back on so that destruction meets an active listener, and the frame below carries
    // it out before 5 is raised. 2 fell while the component was disabled, 4 while the object was
    // inactive and 5 after the component was gone, which leaves 1 and 3.
    o.SetActive(true);
    world.Destroy(o);
    engine.RunFrame(kFrame);
    event.Raise(5);
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));
    EXPECT_EQ(event.ListenerCount(), 0u);
}

}  // namespace
}  // namespace mivo

namespace mivo {
namespace {

// Gives back what it holds when it goes, through the engine, as a pool does.
class UsesTheWorldOnDestroy : public Component {
public:
    GameObject* held = nullptr;
    bool* found = nullptr;

protected:
    void OnDestroy() override {
        World& world = GetEngine().GetWorld();
        *found = &world == &GetGameObject().GetWorld();
        if (*found && held) world.Destroy(*held);
    }
};

TEST(EngineTeardown, ObjectsGoingWithTheEngineStillReachItsWorld) {
    // Declared outside the engine's block, because OnDestroy writes to it when the engine goes at
    // the closing brace.
    bool found = false;
    {
        Engine engine;
        GameObject& owner = engine.GetWorld().CreateObject("owner");
        auto& component = owner.AddComponent<UsesTheWorldOnDestroy>();
        // held sits below owner, so OnDestroy asks to destroy a child whose parent is itself
        // going.
        component.held = &engine.GetWorld().CreateObject("held", &owner);
        component.found = &found;
        engine.RunFrame(kFrame);
    }
    EXPECT_TRUE(found) << "OnDestroy reached the engine's world while it was still there";
}

}  // namespace
}  // namespace mivo
