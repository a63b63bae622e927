/*
 * Exercises a slot that holds at most one callable, which others ask for an answer. Provide
 * returns a Subscription that owns the place: while it is active, asking reaches the callable, and
 * once it ends the asker gets its own fallback again. The tests also cover a refused second
 * provider, spent handles, and a provider that leaves in the middle of an answer.
 */
#include "platform/engine/provider_slot.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

TEST(ProviderSlot, WithNoProviderTheAskerGetsItsFallback) {
    ProviderSlot<int()> lives{"lives"};
    EXPECT_FALSE(lives.Provided());
    EXPECT_EQ(lives.Ask(), std::nullopt);
    EXPECT_EQ(lives.AskOr(3), 3);
}

TEST(ProviderSlot, TheProviderAnswersUntilItsSubscriptionGoes) {
    ProviderSlot<int(int)> doubled{"doubled"};
    {
        Subscription provided = doubled.Provide([](int n) { return 2 * n; });
        EXPECT_TRUE(doubled.Provided());
        // The fallback comes first, then the provider's arguments: 2 * 21 gives 42, and once the
        // handle has gone the same call gives -1.
        EXPECT_EQ(doubled.AskOr(-1, 21), 42);
    }
    EXPECT_FALSE(doubled.Provided());
    EXPECT_EQ(doubled.AskOr(-1, 21), -1) << "a provider gone leaves the fallback";
}

TEST(ProviderSlot, ASecondProviderIsAnErrorAndTheFirstStays) {
    ProviderSlot<int()> lives{"lives"};
    Subscription first = lives.Provide([] { return 1; });
    // Capturing starts just before the second Provide, so the one error counted comes from the
    // refusal.
    ScopedLogCapture log;
    Subscription second = lives.Provide([] { return 2; });
    EXPECT_FALSE(second.Active());
    EXPECT_EQ(lives.AskOr(0), 1);
    ASSERT_EQ(log.Count(LogSeverity::Error), 1u);
    EXPECT_NE(log.Lines()[0].find("lives"), std::string::npos) << "the line names the slot";
    second.Reset();
    EXPECT_EQ(lives.AskOr(0), 1) << "the refused handle must not empty the slot";
}

TEST(ProviderSlot, AStaleHandleLeavesTheNextProviderAlone) {
    ProviderSlot<bool()> tutorial{"tutorial"};
    Subscription old = tutorial.Provide([] { return false; });
    Subscription moved = std::move(old);
    moved.Reset();
    Subscription fresh = tutorial.Provide([] { return true; });
    // Both handles are spent, old by the move and moved by its Reset, so resetting them again must
    // not clear fresh's place.
    old.Reset();
    moved.Reset();
    EXPECT_EQ(tutorial.AskOr(false), true);
}

TEST(ProviderSlot, AProviderMayGiveTheSlotUpWhileItAnswers) {
    ProviderSlot<int()> once{"once"};
    Subscription provided;
    provided = once.Provide([&provided] {
        provided.Reset();
        return 7;
    });
    // The provider removes itself during this call, yet its 7 still arrives; the next ask finds
    // the slot empty and gets 0.
    EXPECT_EQ(once.AskOr(0), 7);
    EXPECT_EQ(once.AskOr(0), 0);
}

TEST(ProviderSlot, AHandlerSlotRunsItsOneOwnerOrReportsThatNoneRan) {
    ProviderSlot<void(int)> floor{"floor"};
    EXPECT_FALSE(floor.Call(1)) << "nothing ran: the caller takes its fallback path";
    int handled = 0;
    Subscription owner = floor.Provide([&handled](int n) { handled += n; });
    EXPECT_TRUE(floor.Call(5));
    EXPECT_EQ(handled, 5);
}

TEST(ProviderSlot, TheHandleOutlivesItsSlot) {
    Subscription provided;
    {
        auto slot = std::make_unique<ProviderSlot<int()>>("short-lived");
        provided = slot->Provide([] { return 1; });
    }
    provided.Reset();  // touches nothing
    EXPECT_FALSE(provided.Active());
}

}  // namespace
}  // namespace mivo
