/*
 * Tests two things an engine owns: a registry that finds one provider per type, and a queue that
 * carries work from other threads into the frame loop. Providing returns a Subscription, and
 * resetting it removes that provider and no other. Posted work waits until the queue is drained,
 * which in an engine happens inside RunFrame. Subscriptions and posters may both outlive what
 * issued them, so the tests also use them after their owner is gone.
 */
#include "platform/engine/service_registry.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/engine.h"

namespace mivo {
namespace {

struct Catalogue {
    int songs = 6;
};
struct Settings {};

TEST(ServiceRegistry, AProviderIsFoundUntilItsSubscriptionGoes) {
    ServiceRegistry registry;
    Catalogue catalogue;
    EXPECT_EQ(registry.Find<Catalogue>(), nullptr);
    {
        Subscription provided = registry.Provide(catalogue);
        ASSERT_EQ(registry.Find<Catalogue>(), &catalogue);
        EXPECT_EQ(registry.Find<Settings>(), nullptr) << "types do not share a slot";
    }
    EXPECT_EQ(registry.Find<Catalogue>(), nullptr);
    EXPECT_EQ(registry.Count(), 0u);
}

TEST(ServiceRegistry, ASecondProviderIsRefusedAndTheFirstStays) {
    ServiceRegistry registry;
    Catalogue first, second;
    Subscription kept = registry.Provide(first);
    Subscription refused = registry.Provide(second);
    EXPECT_FALSE(refused.Active());
    EXPECT_EQ(registry.Find<Catalogue>(), &first);
    // Resetting the inactive handle has to be a no-op: both objects have the same type, so
    // removing by type alone would take out first.
    refused.Reset();
    EXPECT_EQ(registry.Find<Catalogue>(), &first) << "a refused handle must not remove the provider";
}

TEST(ServiceRegistry, AStaleHandleLeavesTheNextProviderAlone) {
    ServiceRegistry registry;
    Catalogue first, second;
    Subscription old = registry.Provide(first);
    Subscription moved = std::move(old);
    moved.Reset();
    Subscription fresh = registry.Provide(second);
    // Both handles are spent by now: moved has been reset and old gave its subscription away.
    // Neither may touch second, although it fills the same slot.
    moved.Reset();
    old.Reset();
    EXPECT_EQ(registry.Find<Catalogue>(), &second);
}

TEST(ServiceRegistry, AProviderTakesThePlaceOfTheOneItNamesAsLeaving) {
    ServiceRegistry registry;
    Catalogue leaving, fresh, stranger;
    Subscription old = registry.Provide(leaving);
    // old is still active here, so the swap needs no earlier Reset, which would leave a gap with
    // no Catalogue to find.
    Subscription taken = registry.ProvideInPlaceOf(fresh, leaving);
    ASSERT_TRUE(taken.Active());
    EXPECT_EQ(registry.Find<Catalogue>(), &fresh);
    old.Reset();
    EXPECT_EQ(registry.Find<Catalogue>(), &fresh) << "the leaving one's handle is stale";

    Subscription refused = registry.ProvideInPlaceOf(stranger, leaving);
    EXPECT_FALSE(refused.Active()) << "naming a provider that is not there is a plain second provide";
    EXPECT_EQ(registry.Find<Catalogue>(), &fresh);
}

TEST(ServiceRegistry, EachEngineHasItsOwn) {
    Catalogue catalogue;
    // Declared outside the block so that it outlives the engine that issued it.
    Subscription provided;
    {
        Engine engine;
        provided = engine.Services().Provide(catalogue);
        EXPECT_EQ(engine.Services().Find<Catalogue>(), &catalogue);
    }
    Engine next;
    EXPECT_EQ(next.Services().Find<Catalogue>(), nullptr) << "a torn-down engine leaves nothing for the next";
    provided.Reset();  // the handle outlived its registry: resetting it touches nothing
    EXPECT_EQ(next.Services().Count(), 0u);
}

TEST(MainThreadQueue, WorkPostedFromAThreadRunsInTheNextFrameInOrder) {
    Engine engine;
    std::vector<int> ran;
    MainThreadPoster poster = engine.MainThread().Poster();
    // The worker only posts. ran is written by the posted work, during RunFrame on this thread,
    // and i is captured by value because the loop has ended by then.
    std::thread worker([poster, &ran] {
        for (int i = 0; i < 3; ++i) poster.Post([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs on the worker";
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    MainThreadQueue queue;
    int runs = 0;
    MainThreadPoster poster = queue.Poster();
    // Work that posts itself again would keep a drain-until-empty loop running for ever. Drain
    // takes only what was waiting when it began, so one item runs and its successor stays pending.
    std::function<void()> again = [&] {
        ++runs;
        poster.Post(again);
    };
    poster.Post(again);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.PendingCount(), 1u);
}

TEST(MainThreadQueue, PostingAfterTheQueueIsGoneDropsTheWork) {
    MainThreadPoster poster;
    {
        MainThreadQueue queue;
        poster = queue.Poster();
    }
    bool ran = false;
    EXPECT_FALSE(poster.Post([&] { ran = true; }));
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace mivo
