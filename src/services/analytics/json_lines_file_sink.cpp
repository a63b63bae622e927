/*
 * Writes events as JSON lines on a worker thread, so the caller pays only for a locked push. Take
 * appends to m_pending; Run swaps the whole vector out, formats and appends it without the lock,
 * then raises m_writtenCount. Flush and the destructor rely on that order to know when the events
 * have been handed to the file.
 */
#include "services/analytics/json_lines_file_sink.h"

#include <utility>

#include "platform/log/platform_log.h"
#include "platform/store/rotating_line_file.h"
#include "services/analytics/analytics_json.h"

namespace mivo {

JsonLinesFileSink::JsonLinesFileSink(std::string path, MainThreadPoster poster, std::size_t rotateBytes)
    : m_path(std::move(path)), m_rotateBytes(rotateBytes), m_poster(std::move(poster)), m_worker([this] { Run(); }) {}

JsonLinesFileSink::~JsonLinesFileSink() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

bool JsonLinesFileSink::Take(const AnalyticsEvent& event) {
    bool wasEmpty = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_stop) return false;
        wasEmpty = m_pending.empty();
        m_pending.push_back(event);
        ++m_takenCount;
    }
    // The worker sleeps only on an empty queue: one wake-up per batch, not per event.
    if (wasEmpty) m_wake.notify_one();
    return true;
}

void JsonLinesFileSink::Flush() {
    std::unique_lock lock(m_mutex);
    // The target is fixed on entry, so events taken later do not prolong the wait: with 7 taken
    // and 4 written, it returns once the count reaches 7.
    const std::uint64_t wanted = m_takenCount;
    m_written.wait(lock, [&] { return m_writtenCount >= wanted; });
}

void JsonLinesFileSink::Run() {
    MainThreadPoster poster = m_poster;
    RotatingLineFile file(m_path, m_rotateBytes, [poster](LogSeverity severity, std::string line) {
        poster.Post([severity, line = std::move(line)] { PlatformLog::Write(severity, "Analytics file: " + line); });
    });
    std::vector<AnalyticsEvent> batch;
    std::string lines;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || !m_pending.empty(); });
            // Stop alone does not end the loop: events still pending are written first, and the
            // next pass returns.
            if (m_pending.empty()) return;  // stopping, and everything is written
            batch.swap(m_pending);
        }
        lines.clear();
        for (const AnalyticsEvent& event : batch) {
            lines += EventToJson(event);
            lines += '\n';
        }
        file.Append(lines);
        {
            std::lock_guard lock(m_mutex);
            // Counted only after Append returned, or Flush could wake before its lines were handed
            // over.
            m_writtenCount += batch.size();
        }
        m_written.notify_all();
        batch.clear();
    }
}

}  // namespace mivo
