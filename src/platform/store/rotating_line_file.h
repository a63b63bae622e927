#pragma once
// A text file in the data folder that grows by whole lines and never past a
// size: when the next lines would take it over `maxBytes`, the file is renamed
// to "<path>.1" (replacing an older one) and a fresh file starts. So at most
// twice `maxBytes` of it is ever on the disk, and what is there reads whole.
//
// Lines are appended as given (each should end with '\n') and flushed to the
// operating system by every Append, so a crash of the game loses nothing that
// Append returned from. One writer: not thread-safe; a worker thread may own it.
//
// A file that cannot be opened or written reports one Error line naming it;
// later Appends try again (a folder that appears, a disk that has room) and stay
// quiet until one succeeds. Lines are reported through `report` (the platform log
// by default; an owner on a worker thread hands them to the main thread).

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "platform/log/platform_log.h"

namespace mivo {

class RotatingLineFile {
public:
    using Report = std::function<void(LogSeverity, std::string)>;

    RotatingLineFile(std::string path, std::size_t maxBytes, Report report = {});
    ~RotatingLineFile();
    RotatingLineFile(const RotatingLineFile&) = delete;
    RotatingLineFile& operator=(const RotatingLineFile&) = delete;

    // False when the text could not be written (logged once, see above).
    bool Append(std::string_view lines);

    const std::string& Path() const { return m_path; }
    std::string RotatedPath() const { return m_path + ".1"; }
    std::size_t MaxBytes() const { return m_maxBytes; }

private:
    bool EnsureOpen();
    void Rotate();
    void NoteFailure(const std::string& what);

    std::string m_path;
    Report m_report;
    std::size_t m_maxBytes;
    std::FILE* m_file = nullptr;
    std::size_t m_size = 0;
    bool m_failing = false;
};

}  // namespace mivo
