/*
 * Drives the event type alone, with no engine: lambdas write to local logs or counters, the event
 * is raised, and the result shows who ran and in what order. A listener stays registered only as
 * long as its Subscription handle holds it, so the tests end listeners by scoping, resetting or
 * destroying handles. The harder cases do this from inside a running raise, or let the event go
 * before the handle.
 */
#include "platform/engine/event.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mivo {
namespace {

TEST(Event, ListenersRunInTheOrderTheyWereAdded) {
    Event<int> event;
    std::vector<std::string> calls;
    auto a = event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    auto c = event.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1"}));
}

TEST(Event, RaisingWithNoListenerDoesNothing) {
    Event<> event;
    event.Raise();
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(Event, SubscriptionEndsWithItsHandle) {
    Event<> event;
    int calls = 0;
    {
        auto sub = event.Subscribe([&] { ++calls; });
        event.Raise();
    }
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

// Changes made by listeners during a raise: who is called in this raise, and in the next.
struct ChangeDuringRaiseCase {
    const char* name;
    // Listener index (0..2) that acts, and what it does.
    enum Action { RemoveSelf, RemoveLater, RemoveEarlier, AddNew } action;
    std::vector<std::string> firstRaise;
    std::vector<std::string> secondRaise;
};

class EventChangeDuringRaise : public testing::TestWithParam<ChangeDuringRaiseCase> {};

TEST_P(EventChangeDuringRaise, TakesEffectSafely) {
    const auto& param = GetParam();
    Event<> event;
    std::vector<std::string> calls;
    // Optionals allow both ways to end a listener: Reset() on the handle, or destroying the handle
    // itself.
    std::optional<Subscription> subs[3];
    std::optional<Subscription> added;
    auto act = [&] {
        switch (param.action) {
            case ChangeDuringRaiseCase::RemoveSelf: subs[1]->Reset(); break;
            case ChangeDuringRaiseCase::RemoveLater: subs[2].reset(); break;
            case ChangeDuringRaiseCase::RemoveEarlier: subs[0].reset(); break;
            case ChangeDuringRaiseCase::AddNew:
                // b acts in both raises; without the check the second raise would subscribe again
                // and replace the first handle.
                if (!added) added = event.Subscribe([&] { calls.push_back("new"); });
                break;
        }
    };
    subs[0] = event.Subscribe([&] { calls.push_back("a"); });
    subs[1] = event.Subscribe([&] {
        calls.push_back("b");
        act();
    });
    subs[2] = event.Subscribe([&] { calls.push_back("c"); });

    event.Raise();
    EXPECT_EQ(calls, param.firstRaise) << param.name;
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, param.secondRaise) << param.name;
}

// b acts from the middle, when a has run and c has not: dropping c cuts the current raise to a, b,
// while dropping a shows only in the next. A new listener waits for the next raise and then runs
// last. The generator names the cases A to D by index, because the descriptions contain spaces,
// which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventChangeDuringRaise,
    testing::Values(
        ChangeDuringRaiseCase{"listener removes itself", ChangeDuringRaiseCase::RemoveSelf, {"a", "b", "c"}, {"a", "c"}},
        ChangeDuringRaiseCase{"removes a later listener", ChangeDuringRaiseCase::RemoveLater, {"a", "b"}, {"a", "b"}},
        ChangeDuringRaiseCase{"removes an earlier listener", ChangeDuringRaiseCase::RemoveEarlier, {"a", "b", "c"}, {"b", "c"}},
        ChangeDuringRaiseCase{"adds a listener", ChangeDuringRaiseCase::AddNew, {"a", "b", "c"}, {"a", "b", "c", "new"}}),
    [](const auto& info) { return std::string(1, static_cast<char>('A' + info.index)); });

TEST(Event, ListenerDestroyedByAnEarlierListenerIsNotCalled) {
    // The owner of listener "b" is destroyed by "a": calling b would touch freed memory.
    Event<> event;
    struct Owner {
        std::vector<int>* log;
        Subscription sub;
    };
    std::vector<int> log;
    auto owner = std::make_unique<Owner>(Owner{&log, {}});
    auto a = event.Subscribe([&] { owner.reset(); });
    // The handle is stored in the owner, so when a destroys the owner this listener ends before
    // its turn.
    owner->sub = event.Subscribe([raw = owner.get()] { raw->log->push_back(1); });
    event.Raise();
    EXPECT_TRUE(log.empty());
}

TEST(Event, HandleOutlivingTheEventIsHarmless) {
    Subscription sub;
    {
        Event<int> event;
        // The outer handle still holds this registration when the event dies at the closing brace.
        sub = event.Subscribe([](int) {});
    }
    sub.Reset();
    EXPECT_FALSE(sub.Active());
}

}  // namespace
}  // namespace mivo
