/*
 * Filters each message by severity, then hands it to the installed sink or, when there is none,
 * prints it to standard error. The sink and the threshold are process-wide state reached through
 * two accessor functions. ScopedLogCapture swaps in its own sink when built and puts the old one
 * back when destroyed.
 */
#include "platform/log/platform_log.h"

#include <cstdio>

namespace mivo {
namespace {

// Built on first use, so code that logs during static initialisation finds it ready.
LogSink& CurrentSink() {
    static LogSink sink;
    return sink;
}

std::optional<LogSeverity>& Lowest() {
    static std::optional<LogSeverity> lowest = LogSeverity::Info;
    return lowest;
}

const char* SeverityName(LogSeverity severity) {
    switch (severity) {
        case LogSeverity::Info: return "info";
        case LogSeverity::Warning: return "warning";
        case LogSeverity::Error: return "error";
    }
    return "?";
}

}  // namespace

void PlatformLog::Write(LogSeverity severity, std::string_view message) {
    if (!Lowest() || severity < *Lowest()) return;
    if (const LogSink& sink = CurrentSink()) {
        sink(severity, message);
        return;
    }
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", SeverityName(severity), static_cast<int>(message.size()),
                 message.data());
}

void PlatformLog::SetLowestSeverity(std::optional<LogSeverity> lowest) { Lowest() = lowest; }

std::optional<LogSeverity> PlatformLog::LowestSeverity() { return Lowest(); }

LogSink PlatformLog::SetSink(LogSink sink) {
    LogSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

ScopedLogCapture::ScopedLogCapture() {
    // The sink keeps this object's address, so the object must stay where it is while installed.
    m_previous = PlatformLog::SetSink([this](LogSeverity severity, std::string_view message) {
        m_lines.emplace_back(message);
        m_entries.push_back({severity, std::string(message)});
    });
}

ScopedLogCapture::~ScopedLogCapture() { PlatformLog::SetSink(std::move(m_previous)); }

std::size_t ScopedLogCapture::Count(LogSeverity severity) const {
    std::size_t count = 0;
    for (const LogEntry& entry : m_entries) count += entry.severity == severity;
    return count;
}

void ScopedLogCapture::Clear() {
    m_lines.clear();
    m_entries.clear();
}

bool ScopedLogCapture::Contains(std::string_view fragment) const {
    for (const std::string& line : m_lines) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace mivo
