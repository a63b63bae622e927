#pragma once
// The platform log: where every line the game writes ends up. The window backend
// sends lines to SDL's log, the headless backend to standard error. Tests install
// a capturing sink to assert on the lines a failure must produce.
//
// The program may raise the lowest severity that is written (its --log-level):
// lines below it are dropped before any sink sees them. By default every line is
// written.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mivo {

enum class LogSeverity { Info, Warning, Error };

using LogSink = std::function<void(LogSeverity, std::string_view)>;

class PlatformLog {
public:
    static void Write(LogSeverity severity, std::string_view message);
    static void Info(std::string_view message) { Write(LogSeverity::Info, message); }
    static void Warning(std::string_view message) { Write(LogSeverity::Warning, message); }
    static void Error(std::string_view message) { Write(LogSeverity::Error, message); }

    // Replaces the sink and returns the previous one. An empty sink means standard error.
    static LogSink SetSink(LogSink sink);

    // Lines below `lowest` are dropped; nullopt drops every line. Info (the default)
    // writes everything.
    static void SetLowestSeverity(std::optional<LogSeverity> lowest);
    static std::optional<LogSeverity> LowestSeverity();
};

// One captured line with the severity it was written at.
struct LogEntry {
    LogSeverity severity;
    std::string message;
};

// Routes the log into a list for the lifetime of the object; restores the old sink after.
// Tests create one on the stack around the call whose log lines they check; captures
// nest (the inner one sees the lines while it lives, the outer one none of them).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    // The messages in the order they were written, without their severity.
    const std::vector<std::string>& Lines() const { return m_lines; }
    // The same lines, each with its severity (Entries()[i].message == Lines()[i]).
    const std::vector<LogEntry>& Entries() const { return m_entries; }
    // How many lines were written at this severity.
    std::size_t Count(LogSeverity severity) const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    std::vector<std::string> m_lines;
    std::vector<LogEntry> m_entries;
    LogSink m_previous;
};

}  // namespace mivo
