#pragma once
// Sends analytics events to our server in batches: POST <url> with
// {"events":[...]} (analytics_json.h), up to kBatchSize events oldest first.
// Every event is kept in the store (upload_queue.h) from the moment it is taken
// until the server answered 2xx for its batch, so a kill, a crash or a week
// offline loses nothing; each event carries its install-wide "seq" besides.
//
// One batch at a time. A failed batch (no connection, a time-out, any answer but
// 2xx) is tried again after a back-off (retry_backoff.h: 2 s doubling to 2 min),
// as is whatever is queued behind it; a 2xx starts the series again and the
// next batch goes at once. Because only a 2xx answer removes a batch and no
// event is in two batches, each is delivered once while the server answers.
//
// Threads: Take and Update run on the main thread and alone touch the store (a
// frame's new events are saved once, in that frame's Update). The transfer
// runs on a worker thread of this uploader; its answer comes back through the
// main-thread queue. The destructor gives a transfer in flight up to
// kShutdownGrace to answer (an answer that came is applied then, so a batch the
// server took is not sent again by the next run), then cancels it; what a
// cancelled transfer carried stays queued for the next run.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/main_thread_queue.h"
#include "services/ads/retry_backoff.h"
#include "services/analytics/analytics_sink.h"
#include "services/analytics/upload_queue.h"
#include "services/http/http_client.h"

namespace mivo {

class KeyValueStore;

class HttpBatchUploader : public AnalyticsSink {
public:
    static constexpr std::size_t kBatchSize = 50;
    static constexpr std::chrono::milliseconds kShutdownGrace{1000};

    HttpBatchUploader(std::string url, KeyValueStore& store, MainThreadPoster poster, HttpOptions http = {});
    ~HttpBatchUploader() override;
    HttpBatchUploader(const HttpBatchUploader&) = delete;
    HttpBatchUploader& operator=(const HttpBatchUploader&) = delete;

    bool Take(const AnalyticsEvent& event) override;
    void Update(double realTimeSeconds) override;
    const char* Label() const override { return "upload"; }

    // What waits is never sent (the player turned analytics off).
    void Discard() override;

    std::size_t QueuedCount() const { return m_queue.Size(); }
    bool Sending() const { return m_inFlight; }
    // Real time of the next try after a failure (0 when none failed).
    double NextTryAt() const { return m_nextTryAt; }
    const std::string& Url() const { return m_url; }

    // Tests: blocks until the transfer in flight (if any) has ended and posted its
    // answer to the main-thread queue; the next frame applies it.
    void WaitForTransferForTesting();

private:
    void SendOldest(double now);
    struct Answer {
        std::vector<std::int64_t> sequences;
        HttpResult result;
    };
    // Applies the transfer's answer if it is still waiting (main thread).
    void ApplyAnswer();
    void OnAnswer(const Answer& answer);

    const std::string m_url;
    KeyValueStore& m_store;
    const MainThreadPoster m_poster;
    const HttpOptions m_http;
    UploadQueue m_queue;
    RetryBackoff m_backoff;
    double m_now = 0;
    double m_nextTryAt = 0;
    bool m_inFlight = false;
    bool m_unsaved = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::atomic<bool> m_cancel{false};
    std::mutex m_transferMutex;
    std::condition_variable m_transferEnded;
    bool m_transferRunning = false;
    std::optional<Answer> m_answer;  // the transfer's answer, until applied
    std::thread m_transfer;
};

}  // namespace mivo
