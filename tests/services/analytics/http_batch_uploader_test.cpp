// The upload against a real HTTP server on this machine: every event delivered
// once and in order, kept in the store while the server is away (also across a
// kill), tried again with back-off, and nothing sent once the player says no.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/main_thread_queue.h"
#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"
#include "services/analytics/analytics_fixture.h"
#include "services/analytics/http_batch_uploader.h"
#include "support/local_http_server.h"
#include "support/temp_folder.h"

namespace mivo::test_support {
namespace {

using test::HttpAnswer;
using test::HttpRequestSeen;
using test::LocalHttpServer;

// No manager numbers the events in the tests that use this, so the sequence is set by hand. It is
// what the server-side helpers read back as "seq" to check order and repeats.
AnalyticsEvent QueuedEvent(std::int64_t sequence) {
    AnalyticsEvent event;
    event.sequence = sequence;
    event.name = "song_start";
    event.parameters.Add("song_order", std::to_string(sequence));
    return event;
}

// The "seq" of every event the server was sent, batch by batch.
std::vector<std::vector<std::int64_t>> BatchesSeen(const LocalHttpServer& server) {
    std::vector<std::vector<std::int64_t>> batches;
    // Adds one entry per request, even when the body is not valid JSON: with exceptions turned
    // off, parse gives a value that is not an object, and the batch stays empty. An event without
    // a "seq" shows up as -1.
    for (const HttpRequestSeen& request : server.Requests()) {
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        std::vector<std::int64_t> batch;
        if (body.is_object() && body.contains("events")) {
            for (const auto& event : body["events"]) batch.push_back(event.value("seq", std::int64_t{-1}));
        }
        batches.push_back(batch);
    }
    return batches;
}

// Repeats are kept, not merged, so comparing the result with OneTo finds lost, doubled and
// reordered events alike.
std::vector<std::int64_t> AllSeen(const LocalHttpServer& server) {
    std::vector<std::int64_t> all;
    for (const auto& batch : BatchesSeen(server)) all.insert(all.end(), batch.begin(), batch.end());
    return all;
}

// The numbers 1 to `last`; empty when `last` is below 1.
std::vector<std::int64_t> OneTo(std::int64_t last) {
    std::vector<std::int64_t> out;
    for (std::int64_t i = 1; i <= last; ++i) out.push_back(i);
    return out;
}

// Runs the uploader without an engine: the test passes in the time and drains the main thread's
// queue itself, so it decides when a transfer starts and when its answer is applied.
class Upload : public testing::Test {
protected:
    Upload() {
        server.Serve("/events", HttpAnswer{.status = 200, .body = "{}"});
        OpenStore();
    }
    // Also stands for a new start of the game over the same file. The old uploader goes first
    // because it works on the store it was given; replacing the store before that would leave it
    // with a destroyed one.
    void OpenStore() {
        uploader.reset();
        store = KeyValueStore::Open((folder.Path() / "store.db").string());
        uploader = std::make_unique<HttpBatchUploader>(server.Url("/events"), *store, mainThread.Poster(), Http());
    }
    static HttpOptions Http() {
        HttpOptions options;
        options.timeout = std::chrono::milliseconds(5000);
        return options;
    }
    // One frame of the game at `now`: saves, maybe sends; the answer is applied
    // as the next frame starts.
    void Frame(double now) {
        // The order is needed: waiting makes sure the transfer has ended, and only then does
        // draining find its answer. Drained first, the queue could still be empty and the batch
        // would count as unsent.
        uploader->Update(now);
        uploader->WaitForTransferForTesting();
        mainThread.Drain();
    }
    // Frames one second apart until nothing waits (at most `frames`).
    void FramesUntilSent(int frames = 20) {
        // The last frame runs even when nothing is queued, so a batch wrongly sent a second time
        // has a chance to appear at the server.
        for (int i = 0; i < frames && uploader->QueuedCount() > 0; ++i) Frame(clock += 1.0);
        Frame(clock += 1.0);
    }

    // Members are destroyed from the bottom up: the uploader before its store and the queue it
    // posts to, and the folder with the store file last.
    TempFolder folder;
    LocalHttpServer server;
    MainThreadQueue mainThread;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<HttpBatchUploader> uploader;
    double clock = 0;
    ScopedLogCapture log;
};

// 120 events need three requests: two full batches and one with the rest. The queue is empty only
// once all three have been answered.
TEST_F(Upload, EveryEventArrivesOnceInOrderInBatches) {
    for (int i = 1; i <= 120; ++i) uploader->Take(QueuedEvent(i));
    FramesUntilSent();
    EXPECT_EQ(uploader->QueuedCount(), 0u);
    const auto batches = BatchesSeen(server);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].size(), HttpBatchUploader::kBatchSize);
    EXPECT_EQ(batches[2].size(), 120 - 2 * HttpBatchUploader::kBatchSize);
    EXPECT_EQ(AllSeen(server), OneTo(120));
    EXPECT_EQ(server.Requests().front().method, "POST");
    EXPECT_EQ(server.Requests().front().contentType, "application/json");
}

// The first Update sends 1 to 3, and 4 and 5 are taken while that request is under way. Its
// success must remove only the three it carried. The frame at 0.1 then sends the others, as a
// success brings no waiting time.
TEST_F(Upload, EventsTakenWhileABatchIsOnItsWayGoInTheNextOne) {
    for (int i = 1; i <= 3; ++i) uploader->Take(QueuedEvent(i));
    uploader->Update(0);
    ASSERT_TRUE(uploader->Sending());
    for (int i = 4; i <= 5; ++i) uploader->Take(QueuedEvent(i));
    uploader->WaitForTransferForTesting();
    mainThread.Drain();
    Frame(0.1);
    EXPECT_EQ(BatchesSeen(server), (std::vector<std::vector<std::int64_t>>{{1, 2, 3}, {4, 5}}));
}

// Each failed try doubles the wait, counted from the time of that try: 0 + 2 = 2, 2 + 4 = 6, 6 + 8
// = 14, 14 + 16 = 30. The frames at 1.9 and 5.9 fall just before their time and must start
// nothing.
TEST_F(Upload, AServerThatIsAwayIsTriedAgainWithBackOffAndGetsEachEventOnceWhenBack) {
    server.Stop();
    for (int i = 1; i <= 5; ++i) uploader->Take(QueuedEvent(i));
    struct Step {
        double now;
        bool tries;         // a transfer starts in this frame
        double nextTryAt;   // after its answer
    };
    const std::vector<Step> steps = {
        {0.0, true, 2.0},  {1.9, false, 2.0}, {2.0, true, 6.0},
        {5.9, false, 6.0}, {6.0, true, 14.0}, {14.0, true, 30.0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.now);
        uploader->Update(step.now);
        EXPECT_EQ(uploader->Sending(), step.tries);
        uploader->WaitForTransferForTesting();
        mainThread.Drain();
        EXPECT_DOUBLE_EQ(uploader->NextTryAt(), step.nextTryAt);
        EXPECT_EQ(uploader->QueuedCount(), 5u);
    }
    EXPECT_EQ(log.Count(LogSeverity::Warning), 1u) << "one line for a server that is away, not one per try";

    // The server is back before the next try is due, and the uploader does not notice: 29 is still
    // too early, 30 sends all five.
    server.Start();
    Frame(29.0);
    EXPECT_EQ(server.Requests().size(), 0u) << "the back-off holds until its time";
    Frame(30.0);
    Frame(31.0);
    EXPECT_EQ(AllSeen(server), OneTo(5));
    EXPECT_EQ(uploader->QueuedCount(), 0u);
    EXPECT_DOUBLE_EQ(uploader->NextTryAt(), 0.0) << "a success starts the series again";
}

// An answer of 500 counts as a failure just as a server that is away does: the four events stay
// queued and go again at 2.0, when the first wait is over. A 204 without a body is accepted as a
// success.
TEST_F(Upload, AnErrorAnswerKeepsTheBatchForTheNextTry) {
    int calls = 0;
    server.ServeWith("/events", [&calls](const HttpRequestSeen&) {
        return ++calls == 1 ? HttpAnswer{.status = 500, .body = "busy"} : HttpAnswer{.status = 204};
    });
    for (int i = 1; i <= 4; ++i) uploader->Take(QueuedEvent(i));
    Frame(0);
    EXPECT_EQ(uploader->QueuedCount(), 4u);
    EXPECT_TRUE(log.Contains("HTTP 500"));
    Frame(2.0);
    EXPECT_EQ(uploader->QueuedCount(), 0u);
    EXPECT_EQ(BatchesSeen(server), (std::vector<std::vector<std::int64_t>>{{1, 2, 3, 4}, {1, 2, 3, 4}}))
        << "the refused batch again, whole; nothing else";
}

TEST_F(Upload, EventsOutliveAKilledGameAndAreSentOnceWhenTheServerIsBack) {
    server.Stop();
    // Closed before the fork, so that the child opens the store file for itself and the parent
    // holds no copy of it meanwhile.
    uploader.reset();
    store.reset();
    const std::string storePath = (folder.Path() / "store.db").string();
    const std::string url = server.Url("/events");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The game: events logged over two frames, one failed try, then killed
        // without any of its destructors running.
        auto gameStore = KeyValueStore::Open(storePath);
        MainThreadQueue gameThread;
        // Never deleted, on purpose: together with _exit, which runs no destructors, it leaves
        // nothing to be saved on closing. What the next run finds must have been written by
        // Update.
        auto* gameUploader = new HttpBatchUploader(url, *gameStore, gameThread.Poster(), Http());
        for (int i = 1; i <= 30; ++i) gameUploader->Take(QueuedEvent(i));
        gameUploader->Update(0);
        gameUploader->WaitForTransferForTesting();
        gameThread.Drain();
        for (int i = 31; i <= 40; ++i) gameUploader->Take(QueuedEvent(i));
        // At 0.5 the wait after the failed try still lasts until 2.0, so this call only saves
        // events 31 to 40. With the first 30 that makes the 40 expected below.
        gameUploader->Update(0.5);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False if a signal ended the child, so a crash in there is not mistaken for the planned exit.
    ASSERT_TRUE(WIFEXITED(status));

    server.Start();
    OpenStore();
    EXPECT_EQ(uploader->QueuedCount(), 40u);
    FramesUntilSent();
    EXPECT_EQ(AllSeen(server), OneTo(40));
    EXPECT_EQ(uploader->QueuedCount(), 0u);

    OpenStore();  // and the next start has nothing left to send
    EXPECT_EQ(uploader->QueuedCount(), 0u);
    FramesUntilSent();
    EXPECT_EQ(AllSeen(server), OneTo(40));
}

// Destroying the uploader during a transfer waits for the answer up to kShutdownGrace. An answer
// within that time removes the batch from the store; without one the batch stays, and the next run
// finds it.
TEST_F(Upload, AnAnswerThatCameAsTheGameClosesIsAppliedAndALateOneLeavesTheBatchQueued) {
    struct Case {
        const char* label;
        std::chrono::milliseconds answerDelay;
        std::size_t queuedNextRun;
    };
    // The last delay is three times the grace, whatever its value, so the answer is certain to be
    // too late and all 3 events are found again.
    const std::vector<Case> cases = {
        {"answered within the grace", std::chrono::milliseconds(0), 0},
        {"answered a little later, still within it", std::chrono::milliseconds(150), 0},
        {"no answer within it: cancelled, kept", HttpBatchUploader::kShutdownGrace * 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.Serve("/events", HttpAnswer{.status = 200, .body = "{}", .delay = c.answerDelay});
        for (int i = 1; i <= 3; ++i) uploader->Take(QueuedEvent(i));
        uploader->Update(clock += 1.0);
        ASSERT_TRUE(uploader->Sending());
        uploader.reset();  // the game closes with the batch on its way
        mainThread.Drain();  // the answer's closure finds the uploader gone and does nothing
        OpenStore();
        EXPECT_EQ(uploader->QueuedCount(), c.queuedNextRun);
        // Empties what the late case leaves queued, so that no case hands events on to a following
        // one.
        uploader->Discard();
        uploader->Update(clock += 1.0);
    }
}

// The manager with the upload: events kept across a restart of the game, and
// the player's "no" reaches what is still queued.
class ManagerUpload : public AnalyticsTest {
protected:
    // The address is set up and the server then stopped, so each test starts with a server that is
    // away and its events pile up in the queue.
    ManagerUpload() {
        server.Serve("/events", HttpAnswer{.status = 200, .body = "{}"});
        server.Stop();
        AddUploader();
    }
    // Needed again after each Restart, which builds a new store, engine and manager. The manager
    // owns the sink and `upload` only points to it, so after a Restart the pointer must not be
    // used until this has set it anew.
    void AddUploader() {
        auto sink = std::make_unique<HttpBatchUploader>(server.Url("/events"), *store, engine->MainThread().Poster());
        upload = sink.get();
        analytics->AddSink(std::move(sink));
        analytics->Initialize();
    }
    // A frame of the game; the transfer it starts has answered by the next one.
    void GameFrame() {
        Frame();
        upload->WaitForTransferForTesting();
    }

    LocalHttpServer server;
    HttpBatchUploader* upload = nullptr;
};

// The manager itself numbers these events from 1, so the seven arrive as 1 to 7. The second
// uploader gets them from the store file alone, as everything else was rebuilt by Restart.
TEST_F(ManagerUpload, ANewManagerOverTheSameStoreSendsWhatTheLastOneCouldNot) {
    for (int i = 0; i < 7; ++i) analytics->LogEvent("tick", AnalyticsParameters{{"i", std::to_string(i)}});
    GameFrame();
    GameFrame();
    EXPECT_EQ(upload->QueuedCount(), 7u);
    Restart();
    AddUploader();
    EXPECT_EQ(upload->QueuedCount(), 7u);
    server.Start();
    // A new run has no back-off yet: its first frame sends.
    for (int i = 0; i < 3; ++i) GameFrame();
    EXPECT_EQ(AllSeen(server), OneTo(7));
    EXPECT_EQ(upload->QueuedCount(), 0u);
}

// The events are first shown to be queued, so the empty queue after the setting changes proves
// that they were dropped. With the server back, neither they nor the event logged after the change
// may arrive, and a restart must not bring them back.
TEST_F(ManagerUpload, TurnedOffNothingQueuedIsEverSent) {
    for (int i = 0; i < 4; ++i) analytics->LogEvent("tick", {});
    GameFrame();
    ASSERT_EQ(upload->QueuedCount(), 4u);
    SettingManager::SetBool(SettingName::Analytics, false);
    GameFrame();
    EXPECT_EQ(upload->QueuedCount(), 0u);
    server.Start();
    analytics->LogEvent("tick", {});
    for (int i = 0; i < 3; ++i) GameFrame();
    EXPECT_EQ(server.Requests().size(), 0u);
    Restart();
    AddUploader();
    EXPECT_EQ(upload->QueuedCount(), 0u) << "dropped from the store too";
}

}  // namespace
}  // namespace mivo::test_support
