#pragma once
// A fresh, empty folder under the system's temporary directory for one test,
// removed with everything in it when the object goes. The name holds the test's
// own name, the process id and a per-process counter, so tests running in
// parallel (ctest -j starts one process per test) and several folders within one
// test never share a folder.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace mivo::test_support {

class TempFolder {
public:
    TempFolder() : m_path(std::filesystem::temp_directory_path() / UniqueName()) {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ec;  // a folder a test has already removed is not an error
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The path of an entry inside the folder (not created): File("prefs.db").
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    static std::string UniqueName() {
        static std::atomic<int> counter{0};
        std::string test = "none";
        if (const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info()) {
            test = std::string(info->test_suite_name()) + "." + info->name();
        }
        // Parameterised names hold '/'; keep the name one short path component
        // (file systems allow 255 bytes, 64 leaves room for the numbers).
        for (char& c : test) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
            if (!plain) c = '_';
        }
        if (test.size() > 64) test.resize(64);
        return "mivo_" + test + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    }

    std::filesystem::path m_path;
};

}  // namespace mivo::test_support
