#include "platform/log/platform_log.h"

#include <cstdio>

namespace mivo {
namespace {

LogSink& CurrentSink() {
    static LogSink sink;
    return sink;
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
    if (const LogSink& sink = CurrentSink()) {
        sink(severity, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", SeverityName(severity), static_cast<int>(message.size()),
                 message.data());
}

LogSink PlatformLog::SetSink(LogSink sink) {
    LogSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

ScopedLogCapture::ScopedLogCapture() {
    m_previous = PlatformLog::SetSink(
        [this](LogSeverity, std::string_view message) { m_lines.emplace_back(message); });
}

ScopedLogCapture::~ScopedLogCapture() { PlatformLog::SetSink(std::move(m_previous)); }

bool ScopedLogCapture::Contains(std::string_view fragment) const {
    for (const std::string& line : m_lines) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace mivo
