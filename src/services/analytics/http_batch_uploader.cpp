#include "services/analytics/http_batch_uploader.h"

#include <utility>

#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"
#include "services/analytics/analytics_json.h"

namespace mivo {

HttpBatchUploader::HttpBatchUploader(std::string url, KeyValueStore& store, MainThreadPoster poster, HttpOptions http)
    : m_url(std::move(url)), m_store(store), m_poster(std::move(poster)), m_http(http), m_queue(store) {
    if (!m_queue.Empty()) {
        PlatformLog::Info("Analytics upload: " + std::to_string(m_queue.Size()) + " events of an earlier run wait for " +
                          m_url);
    }
}

HttpBatchUploader::~HttpBatchUploader() {
    {
        std::unique_lock lock(m_transferMutex);
        m_transferEnded.wait_for(lock, kShutdownGrace, [&] { return !m_transferRunning; });
    }
    m_cancel = true;
    if (m_transfer.joinable()) m_transfer.join();
    // The frame that would have applied it never comes.
    ApplyAnswer();
    if (m_unsaved) m_store.Save();
}

bool HttpBatchUploader::Take(const AnalyticsEvent& event) {
    m_queue.Push(event);
    m_unsaved = true;
    return true;
}

void HttpBatchUploader::Discard() {
    if (m_queue.Empty()) return;
    // A batch in flight may still arrive; its answer finds nothing to remove.
    m_queue.Clear();
    m_unsaved = true;
}

void HttpBatchUploader::Update(double realTimeSeconds) {
    m_now = realTimeSeconds;
    if (m_unsaved) {
        // One save per frame for every event of the frame: a kill loses at most
        // the events of the frame it hit.
        m_store.Save();
        m_unsaved = false;
    }
    if (m_inFlight || m_queue.Empty() || m_now < m_nextTryAt) return;
    SendOldest(m_now);
}

void HttpBatchUploader::SendOldest(double /*now*/) {
    std::vector<UploadQueue::Entry> batch = m_queue.Oldest(kBatchSize);
    std::vector<std::int64_t> sequences;
    std::vector<std::string> texts;
    sequences.reserve(batch.size());
    texts.reserve(batch.size());
    for (UploadQueue::Entry& entry : batch) {
        sequences.push_back(entry.sequence);
        texts.push_back(std::move(entry.json));
    }
    // The previous transfer posted its answer as its last step: it has ended or
    // is about to.
    if (m_transfer.joinable()) m_transfer.join();
    m_inFlight = true;
    {
        std::lock_guard lock(m_transferMutex);
        m_transferRunning = true;
    }
    HttpOptions options = m_http;
    options.cancel = &m_cancel;
    m_transfer = std::thread([this, url = m_url, body = BatchToJson(texts), sequences = std::move(sequences), options,
                              alive = std::weak_ptr<bool>(m_alive), poster = m_poster]() mutable {
        HttpResult result = HttpClient::PostJson(url, body, options);
        {
            std::lock_guard lock(m_transferMutex);
            m_answer = Answer{std::move(sequences), std::move(result)};
        }
        // Posted before the transfer counts as ended, so whoever waited for its
        // end finds the answer in the queue. The destructor joins this thread.
        poster.Post([this, alive] {
            if (!alive.expired()) ApplyAnswer();
        });
        {
            std::lock_guard lock(m_transferMutex);
            m_transferRunning = false;
        }
        m_transferEnded.notify_all();
    });
}

void HttpBatchUploader::ApplyAnswer() {
    std::optional<Answer> answer;
    {
        std::lock_guard lock(m_transferMutex);
        answer.swap(m_answer);
    }
    if (answer) OnAnswer(*answer);
}

void HttpBatchUploader::OnAnswer(const Answer& answer) {
    const HttpResult& result = answer.result;
    m_inFlight = false;
    if (result.Succeeded()) {
        m_queue.Remove(answer.sequences);
        m_store.Save();
        if (m_backoff.Failures() > 0) {
            PlatformLog::Info("Analytics upload: " + m_url + " answers again; " + std::to_string(m_queue.Size()) +
                              " events still to send");
        }
        m_backoff.Reset();
        m_nextTryAt = 0;
        return;
    }
    const bool firstFailure = m_backoff.Failures() == 0;
    const double wait = m_backoff.NextDelay();
    m_nextTryAt = m_now + wait;
    // A server that is away is worth one line, not one per try.
    if (firstFailure) {
        PlatformLog::Warning("Analytics upload to " + m_url + " failed (" + result.Describe() + "); " +
                             std::to_string(m_queue.Size()) + " events kept, trying again with back-off");
    }
}

void HttpBatchUploader::WaitForTransferForTesting() {
    std::unique_lock lock(m_transferMutex);
    m_transferEnded.wait(lock, [&] { return !m_transferRunning; });
}

}  // namespace mivo
