/*
 * Appends text to a size-capped file, opening it on first use and moving it aside when full.
 * Append drives the rest: it opens the file if no handle is held, rotates if the text would not
 * fit, then writes and flushes. A null m_file makes the next Append open again, and m_size is the
 * byte count that decides rotation.
 */
#include "platform/store/rotating_line_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>


namespace mivo {

RotatingLineFile::RotatingLineFile(std::string path, std::size_t maxBytes, Report report)
    : m_path(std::move(path)), m_report(std::move(report)), m_maxBytes(maxBytes) {
    if (!m_report) m_report = [](LogSeverity severity, const std::string& line) { PlatformLog::Write(severity, line); };
}

RotatingLineFile::~RotatingLineFile() {
    if (m_file) std::fclose(m_file);
}

bool RotatingLineFile::EnsureOpen() {
    if (m_file) return true;
    std::error_code ec;
    const std::filesystem::path path(m_path);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    m_file = std::fopen(m_path.c_str(), "ab");
    if (!m_file) {
        NoteFailure("cannot open it: " + std::string(std::strerror(errno)));
        return false;
    }
    // Starting from the size on disk makes text from an earlier run count towards the limit.
    const auto size = std::filesystem::file_size(path, ec);
    m_size = ec ? 0 : static_cast<std::size_t>(size);
    return true;
}

void RotatingLineFile::Rotate() {
    // Closed first, since Windows refuses to rename a file that is open this way.
    std::fclose(m_file);
    m_file = nullptr;
    std::error_code ec;
    std::filesystem::rename(m_path, RotatedPath(), ec);
    if (ec) {
        // Growing past the limit is worse than losing the older half: start over.
        m_report(LogSeverity::Warning, "Line file " + m_path + ": cannot rename it to " + RotatedPath() + " (" +
                                           ec.message() + "); starting it afresh");
        std::filesystem::remove(m_path, ec);
    }
    m_size = 0;
}

bool RotatingLineFile::Append(std::string_view lines) {
    if (lines.empty()) return true;
    if (!EnsureOpen()) return false;
    // With a limit of 100 and 90 bytes held, 10 more fit and 11 rotate. An empty file takes even
    // an oversized text, as rotating would gain no room.
    if (m_size > 0 && m_size + lines.size() > m_maxBytes) {
        Rotate();
        if (!EnsureOpen()) return false;
    }
    const std::size_t written = std::fwrite(lines.data(), 1, lines.size(), m_file);
    const bool flushed = std::fflush(m_file) == 0;
    m_size += written;
    if (written != lines.size() || !flushed) {
        NoteFailure("cannot write to it: " + std::string(std::strerror(errno)));
        // Reopened next time: the file may have been removed or the disk freed.
        std::fclose(m_file);
        m_file = nullptr;
        return false;
    }
    if (m_failing) {
        m_failing = false;
        m_report(LogSeverity::Info, "Line file " + m_path + ": writing again");
    }
    return true;
}

void RotatingLineFile::NoteFailure(const std::string& what) {
    // Stays quiet until a successful Append clears the flag.
    if (m_failing) return;
    m_failing = true;
    m_report(LogSeverity::Error, "Line file " + m_path + ": " + what);
}

}  // namespace mivo
