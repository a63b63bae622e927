/*
 * Checks how back presses travel through a static list of listeners, using fake screens that write
 * their names into one shared record. The fixture registers bottom, middle and top in that order,
 * so the last one added is the first to be asked. A screen that answers true leaves the list and
 * the next press reaches the one below; false keeps it in place. Each test drives frames with or
 * without a press, then compares the record and the remaining listeners.
 */
#include "core/back_press_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "services_fixture.h"

namespace mivo {
namespace {

using services_test::ServicesTest;

// A screen that notes each back press it hears and answers as told.
class Screen : public IBackPressListener {
public:
    Screen(std::string name, std::vector<std::string>& heard) : m_name(std::move(name)), m_heard(heard) {}
    bool answer = true;
    std::function<void()> whileHandling;

    bool OnBackPress() override {
        m_heard.push_back(m_name);
        // Runs before the answer is returned, so the hook can change the listener list while the
        // handler is still in the middle of this call.
        if (whileHandling) whileHandling();
        return answer;
    }

private:
    std::string m_name;
    std::vector<std::string>& m_heard;
};

class BackKey : public ServicesTest {
protected:
    BackKey() {
        handler = &GetWorld().CreateObject("BackPressHandler").AddComponent<BackPressHandler>();
        for (Screen* s : {&bottom, &middle, &top}) BackPressHandler::AddListener(s);
        Frame();
    }
    std::vector<IBackPressListener*> Remaining() const { return BackPressHandler::Listeners(); }

    // Declared before the screens because each keeps a reference to it: members are built in this
    // order and destroyed in reverse, so the record outlives them.
    std::vector<std::string> heard;
    Screen bottom{"bottom", heard};
    Screen middle{"middle", heard};
    Screen top{"top", heard};
    Screen popup{"popup", heard};
    BackPressHandler* handler = nullptr;
};

struct BackCase {
    const char* label;
    bool topAnswers;
    enum Extra { Nothing, RemovesItself, OpensPopup } whileHandling;
    std::vector<const char*> remaining;  // bottom first
};

TEST_F(BackKey, APressReachesOnlyTheLastListenerAndRemovesItWhenHandled) {
    const std::vector<BackCase> cases = {
        {"not handled: the top screen stays", false, BackCase::Nothing, {"bottom", "middle", "top"}},
        {"handled: the top screen goes", true, BackCase::Nothing, {"bottom", "middle"}},
        {"handled by a screen that removed itself: the others stay", true, BackCase::RemovesItself,
         {"bottom", "middle"}},
        {"handled by a screen that opened a popup: the popup stays on top", true, BackCase::OpensPopup,
         {"bottom", "middle", "popup"}},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The list is static and the previous case changed it, so each case rebuilds it; otherwise
        // a popup or a missing top would carry over.
        BackPressHandler::ClearListenersForTests();
        for (Screen* s : {&bottom, &middle, &top}) BackPressHandler::AddListener(s);
        heard.clear();
        top.answer = c.topAnswers;
        top.whileHandling = nullptr;
        if (c.whileHandling == BackCase::RemovesItself) top.whileHandling = [this] { BackPressHandler::RemoveListener(&top); };
        if (c.whileHandling == BackCase::OpensPopup) top.whileHandling = [this] { BackPressHandler::AddListener(&popup); };

        Frame(true);
        // One entry also proves that a popup added during the call does not hear the same press.
        EXPECT_EQ(heard, (std::vector<std::string>{"top"}));
        std::vector<const char*> names;
        for (IBackPressListener* l : Remaining()) {
            names.push_back(l == &bottom ? "bottom" : l == &middle ? "middle" : l == &top ? "top" : "popup");
        }
        // Compared as strings, since comparing const char* would compare addresses rather than
        // text.
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
                  std::vector<std::string>(c.remaining.begin(), c.remaining.end()));
    }
}

TEST_F(BackKey, EachPressGoesOneScreenDeeperAndAHeldKeyCountsOnce) {
    Frame(true);
    Input& input = engine->GetInput();
    input.BeginFrame();
    input.KeyDown(Key::Back);
    // The first press removed top, so this one reaches middle and removes it; the held frame that
    // follows must leave bottom registered.
    engine->RunFrame(services_test::kFrame);
    input.BeginFrame();  // still held: no new press
    engine->RunFrame(services_test::kFrame);
    input.KeyUp(Key::Back);
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"top", "middle"}));
    EXPECT_EQ(Remaining(), (std::vector<IBackPressListener*>{&bottom}));
}

TEST_F(BackKey, NoPressNoCallAndAnEmptyListIsFine) {
    Frame();
    EXPECT_TRUE(heard.empty());
    BackPressHandler::ClearListenersForTests();
    Frame(true);
    EXPECT_TRUE(heard.empty());
}

TEST_F(BackKey, AListenerIsAddedOnlyOnce) {
    BackPressHandler::AddListener(&middle);
    EXPECT_EQ(Remaining(), (std::vector<IBackPressListener*>{&bottom, &middle, &top}));
}

TEST_F(BackKey, TheHandlerSurvivesSceneLoadsAndASecondOneStaysIdle) {
    engine->Scenes().Register("Main", [](World& world) {
        world.CreateObject("SecondHandler").AddComponent<BackPressHandler>();
    });
    engine->Scenes().LoadScene("Main");
    Frame();
    engine->Scenes().LoadScene("Main");
    Frame();
    EXPECT_EQ(BackPressHandler::Instance(), handler);
    // Top stays registered after answering, so a second handler reacting to the same press would
    // add another entry.
    top.answer = false;
    Frame(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"top"})) << "one press is heard once";
}

}  // namespace
}  // namespace mivo
