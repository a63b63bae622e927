#pragma once
// The analytics file in the data folder: one event per line, as JSON a person
// can read (analytics_json.h), in the order the game logged them. The file is
// rotated at 5 MB (rotating_line_file.h): "analytics.jsonl" and the older
// "analytics.jsonl.1".
//
// Take only queues the event (a lock and a copy, about a microsecond); a worker
// thread of this sink turns queued events into lines and writes them, a batch
// at a time. Its log lines reach the platform log on the main thread. Events
// still queued when the sink goes are written before the destructor returns; a
// killed process loses at most the batch being written.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/main_thread_queue.h"
#include "services/analytics/analytics_sink.h"

namespace mivo {

class JsonLinesFileSink : public AnalyticsSink {
public:
    static constexpr std::size_t kRotateBytes = 5 * 1024 * 1024;
    static constexpr const char* kFileName = "analytics.jsonl";

    // `poster` carries the worker's log lines to the main thread.
    JsonLinesFileSink(std::string path, MainThreadPoster poster, std::size_t rotateBytes = kRotateBytes);
    ~JsonLinesFileSink() override;
    JsonLinesFileSink(const JsonLinesFileSink&) = delete;
    JsonLinesFileSink& operator=(const JsonLinesFileSink&) = delete;

    bool Take(const AnalyticsEvent& event) override;
    const char* Label() const override { return "file"; }

    // Blocks until every event taken so far has been handed to the file.
    void Flush();
    const std::string& Path() const { return m_path; }

private:
    void Run();

    const std::string m_path;
    const std::size_t m_rotateBytes;
    const MainThreadPoster m_poster;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_written;
    std::vector<AnalyticsEvent> m_pending;
    std::uint64_t m_takenCount = 0;
    std::uint64_t m_writtenCount = 0;
    bool m_stop = false;
    std::thread m_worker;  // last: starts once everything above exists
};

}  // namespace mivo
