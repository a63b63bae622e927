#pragma once
// What the fuzz targets share: a quiet log, and a scratch asset folder whose one
// content file each input replaces, so the loaders read the input exactly as they
// read packaged content (through Resources, by name).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"

namespace mivo::fuzz {

// Every loader reports bad content in one log line; thousands of inputs a second
// would drown the fuzzer's own output.
inline void SilenceLog() {
    PlatformLog::SetSink([](LogSeverity, std::string_view) {});
}

// A folder of its own per process (parallel fuzzing jobs must not share it).
class ScratchAssets {
public:
    // `file` is the content file's path inside the folder, e.g. "Json/SongData_Config.json".
    explicit ScratchAssets(const std::string& file) {
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        m_root = base / ("mivo_fuzz_" + std::to_string(::getpid()));
        m_file = m_root / file;
        std::filesystem::create_directories(m_file.parent_path());
        Write(nullptr, 0);  // the index is built once, so the file must exist first
        m_resources = std::make_unique<Resources>(m_root.string());
    }
    ~ScratchAssets() {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    void Write(const std::uint8_t* data, std::size_t size) {
        std::ofstream out(m_file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Resources& GetResources() { return *m_resources; }
    const std::filesystem::path& Root() const { return m_root; }

private:
    std::filesystem::path m_root;
    std::filesystem::path m_file;
    std::unique_ptr<Resources> m_resources;
};

}  // namespace mivo::fuzz
