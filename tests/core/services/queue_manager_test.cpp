/*
 * Exercises a static queue of actions in which the front one runs and its finish starts the next.
 * Adding an action hooks the queue into its finish, so OnFinish first runs the action's own
 * handler, then removes the action and starts whatever is now in front. Tests watch the order
 * through a journal that the start and finish handlers write to.
 */
#include "core/queue_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

class Queue : public testing::Test {
protected:
    // The queue is static and its actions point back into this fixture, so it is emptied before a
    // test and again before the journal goes away.
    Queue() { QueueManager::ClearForTests(); }
    ~Queue() override { QueueManager::ClearForTests(); }

    // An action that notes "<name>.start" in the shared journal when it starts.
    std::shared_ptr<QueueAction> Action(const std::string& name) {
        // The handler captures the fixture, so an action must not be started after the test has
        // ended.
        return std::make_shared<QueueAction>(name, [this, name] { journal.push_back(name + ".start"); });
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& a : QueueManager::QueueActions()) names.push_back(a->name);
        return names;
    }

    std::vector<std::string> journal;
};

TEST_F(Queue, QueuedActionsRunOneAfterAnotherEachOnThePreviousFinish) {
    auto first = Action("hint");
    auto second = Action("rate");
    QueueManager::AddActionToQueue(first, true);
    // Asks for an automatic start too, but the first action is ahead of it, so it waits for that
    // one's finish.
    QueueManager::AddActionToQueue(second, true);
    EXPECT_EQ(journal, (std::vector<std::string>{"hint.start"}));
    EXPECT_FALSE(second->isStarted);

    first->OnFinish();
    EXPECT_EQ(journal, (std::vector<std::string>{"hint.start", "rate.start"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"rate"}));

    first->OnFinish();  // a second finish has no further effect
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"rate"}));

    second->OnFinish();
    EXPECT_TRUE(QueueManager::QueueActions().empty());
}

TEST_F(Queue, WithoutAutoStartTheFirstActionWaitsUntilSomethingElseFinishes) {
    auto waiting = Action("waiting");
    QueueManager::AddActionToQueue(waiting, false);
    EXPECT_TRUE(journal.empty());

    // Something outside the queue, queued behind it and finished at once, lets it start.
    auto other = Action("other");
    QueueManager::AddActionToQueue(other, true);
    EXPECT_TRUE(journal.empty()) << "autoStart starts only an action that is alone in the queue";
    // This action never started, yet finishing it still takes it out of the queue and starts the
    // one in front.
    other->OnFinish();
    EXPECT_EQ(journal, (std::vector<std::string>{"waiting.start"}));
}

TEST_F(Queue, StartAndFinishRunTheirHandlersOnlyTheFirstTime) {
    int finishes = 0;
    auto action = Action("once");
    action->onFinish = [&] { ++finishes; };
    action->OnStart();
    action->OnStart();
    action->OnFinish();
    action->OnFinish();
    EXPECT_EQ(journal, (std::vector<std::string>{"once.start"}));
    EXPECT_EQ(finishes, 1);
}

TEST_F(Queue, ActionsThatFinishInsideTheirStartChainThroughTheWholeQueue) {
    std::vector<std::shared_ptr<QueueAction>> actions;
    for (const char* name : {"a", "b", "c"}) {
        auto action = std::make_shared<QueueAction>(name, nullptr);
        // A shared pointer captured here would make the action own itself through its handler, and
        // it would never be freed.
        std::weak_ptr<QueueAction> weak = action;
        action->onStart = [this, weak, name] {
            journal.push_back(std::string(name) + ".start");
            weak.lock()->OnFinish();
        };
        actions.push_back(action);
    }
    // Added without auto start, so the whole queue b, c, a stands before anything runs. Starting b
    // finishes it inside its own start, which starts c, which starts a in turn; the nested calls
    // return with the queue empty. The order is that of adding, not of the names.
    QueueManager::AddActionToQueue(actions[1], false);
    QueueManager::AddActionToQueue(actions[2], false);
    QueueManager::AddActionToQueue(actions[0], false);
    actions[1]->OnStart();
    EXPECT_EQ(journal, (std::vector<std::string>{"b.start", "c.start", "a.start"}));
    EXPECT_TRUE(QueueManager::QueueActions().empty());
}

TEST_F(Queue, AFinishHandlerSetBeforeQueueingStillRunsBeforeTheNextStarts) {
    auto first = Action("first");
    first->onFinish = [this] { journal.push_back("first.finish"); };
    QueueManager::AddActionToQueue(first, true);
    QueueManager::AddActionToQueue(Action("second"), true);
    first->OnFinish();
    EXPECT_EQ(journal, (std::vector<std::string>{"first.start", "first.finish", "second.start"}));
}

TEST_F(Queue, AFinishedActionIsReleased) {
    // Watches without owning. After the block the local pointer is gone and the finish has removed
    // the queue's copy, so only a handler holding its own action could keep it alive.
    std::weak_ptr<QueueAction> watch;
    {
        auto action = Action("short");
        watch = action;
        QueueManager::AddActionToQueue(action, true);
        action->OnFinish();
    }
    EXPECT_TRUE(watch.expired()) << "the queue's finish handler must not keep its own action alive";
}

TEST_F(Queue, QueueingTheSameActionTwiceIsRefused) {
    auto action = Action("twice");
    QueueManager::AddActionToQueue(action, true);
    ScopedLogCapture log;
    QueueManager::AddActionToQueue(action, true);
    EXPECT_TRUE(log.Contains("twice"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"twice"}));
    // One finish must be enough to empty the queue; a second entry for the same action would be
    // left behind.
    action->OnFinish();
    EXPECT_TRUE(QueueManager::QueueActions().empty());
    EXPECT_EQ(journal, (std::vector<std::string>{"twice.start"}));
}

}  // namespace
}  // namespace mivo
