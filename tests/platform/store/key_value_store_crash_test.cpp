// A writer killed at a random moment must leave the file with whole Saves only.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/store/key_value_store.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

using test_support::TempFolder;

constexpr int kKeysPerBatch = 100;

std::string KeyName(int i) { return "k" + std::to_string(i); }

// Child side: batch n sets k0..k99 to n and saves, then reports n on the pipe.
[[noreturn]] void WriteBatchesForever(const std::string& path, int reportFd) {
    auto store = KeyValueStore::Open(path);
    for (int batch = 1;; ++batch) {
        for (int i = 0; i < kKeysPerBatch; ++i) store->SetInt(KeyName(i), batch);
        if (!store->Save()) _exit(3);
        if (write(reportFd, &batch, sizeof batch) != static_cast<ssize_t>(sizeof batch)) _exit(4);
    }
}

// Parent side: batch numbers the child reported, read without blocking for long.
class Reports {
public:
    explicit Reports(int fd) : m_fd(fd) {}

    // Reads what arrives within timeoutMs. False once the pipe is closed.
    bool Poll(int timeoutMs) {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return true;
        char buffer[4096];
        const ssize_t got = read(m_fd, buffer, sizeof buffer);
        if (got <= 0) return false;
        m_pending.append(buffer, static_cast<std::size_t>(got));
        while (m_pending.size() >= sizeof(int)) {
            std::memcpy(&m_last, m_pending.data(), sizeof(int));
            m_pending.erase(0, sizeof(int));
        }
        return true;
    }
    int Last() const { return m_last; }

private:
    int m_fd;
    std::string m_pending;
    int m_last = 0;
};

TEST(KeyValueStoreCrash, KilledWriterNeverLeavesATornBatch) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempFolder folder;
        const std::string path = folder.File("prefs.db");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteBatchesForever(path, fds[1]);
        }
        close(fds[1]);
        Reports reports(fds[0]);

        // Let a few batches commit, then kill at a random point of a later one.
        const int wantBatches = std::uniform_int_distribution<int>(2, 6)(random);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (reports.Last() < wantBatches && std::chrono::steady_clock::now() < deadline) {
            ASSERT_TRUE(reports.Poll(10)) << "writer exited early";
        }
        ASSERT_GE(reports.Last(), wantBatches) << "writer made no progress";
        const auto killAt = std::chrono::steady_clock::now() +
                            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
        while (std::chrono::steady_clock::now() < killAt) reports.Poll(0);
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended by itself, status " << status;
        // Reports written before the kill count as committed; the pipe is at its
        // end once the dead child's write side closed (bounded in case it is not).
        for (int i = 0; i < 1000 && reports.Poll(10); ++i) {
        }
        close(fds[0]);
        const int committed = reports.Last();

        auto store = KeyValueStore::Open(path);
        ASSERT_EQ(store->Keys().size(), static_cast<std::size_t>(kKeysPerBatch));
        const int batch = store->GetInt(KeyName(0), -1);
        for (int i = 0; i < kKeysPerBatch; ++i) {
            ASSERT_EQ(store->GetInt(KeyName(i), -1), batch) << "torn batch at " << KeyName(i);
        }
        // The batch in flight may have committed before its report was written.
        EXPECT_GE(batch, committed);
        EXPECT_LE(batch, committed + 1);
    }
}

}  // namespace
}  // namespace mivo
