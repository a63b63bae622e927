// The store against the faults of real storage: a full disk, a read-only file or
// folder, files left behind with the wrong mode, and other games on the same file.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/log/platform_log.h"
#include "platform/store/data_folder_lock.h"
#include "platform/store/key_value_store.h"
#include "store_test_support.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

namespace fs = std::filesystem;
using store_test::RawDb;
using test_support::TempFolder;

TEST(KeyValueStoreDiskFull, SaysDiskFullKeepsTheChangesAndSavesThemWhenThereIsRoom) {
    TempFolder folder;
    const std::string path = folder.File("prefs.db");
    auto store = KeyValueStore::Open(path);
    store->SetInt("song_highscore_paw_practice", 120);
    ASSERT_TRUE(store->Save());
    const long long pages = RawDb(path).QueryInt("PRAGMA page_count");
    store->LimitFilePagesForTesting(pages);  // no page more: as a full disk

    store->SetInt("song_highscore_paw_practice", 450);
    store->SetString("notes", std::string(64 * 1024, 'x'));  // needs new pages
    {
        ScopedLogCapture log;
        EXPECT_FALSE(store->Save());
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Error);
        EXPECT_NE(log.Entries()[0].message.find("disk full"), std::string::npos) << log.Entries()[0].message;
        // Waits grow between retries, and a retry that fails the same way says nothing.
        store->RetryFailedSave(0.5 * KeyValueStore::kFirstRetrySeconds);
        store->RetryFailedSave(1.0 * KeyValueStore::kFirstRetrySeconds);
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(store->HasFailedSave());
    }
    EXPECT_EQ(RawDb(path).QueryInt("SELECT value FROM kv WHERE key='song_highscore_paw_practice'"), 120);

    store->LimitFilePagesForTesting(0);  // room again
    ScopedLogCapture log;
    store->RetryFailedSave(2.5 * KeyValueStore::kFirstRetrySeconds);  // before the doubled wait: not yet
    EXPECT_TRUE(store->HasFailedSave());
    store->RetryFailedSave(3.0 * KeyValueStore::kFirstRetrySeconds);
    EXPECT_FALSE(store->HasFailedSave());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Info);
    store.reset();
    EXPECT_EQ(KeyValueStore::Open(path)->GetInt("song_highscore_paw_practice"), 450);
}

// Several games saving best scores into one file at the same moment (the lock
// file keeps the game itself to one per folder; tools and a second copy started
// another way still meet here): each waits for the other instead of losing its save.
TEST(KeyValueStoreSharing, ConcurrentProcessesLoseNoSave) {
    TempFolder folder;
    const std::string path = folder.File("prefs.db");
    constexpr int kProcesses = 4;
    constexpr int kRounds = 25;
    pid_t children[kProcesses];
    for (int p = 0; p < kProcesses; ++p) {
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            int failed = 0;
            for (int round = 0; round < kRounds; ++round) {
                auto store = KeyValueStore::Open(path);
                store->SetInt("song_highscore_" + std::to_string(p) + "_" + std::to_string(round), round);
                if (!store->IsPersistent() || !store->Save()) ++failed;
            }
            std::_Exit(failed);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed saves in one process";
    }
    EXPECT_EQ(RawDb(path).QueryInt("SELECT COUNT(*) FROM kv"), kProcesses * kRounds);
}

TEST(DataFolderLock, OneGamePerFolderAndTheLockGoesWithItsOwner) {
    TempFolder folder;
    const std::string data = folder.File("data");
    DataFolderLock::Outcome outcome = DataFolderLock::Outcome::Unavailable;
    std::string problem;
    auto first = DataFolderLock::Acquire(data, outcome, problem);
    ASSERT_TRUE(first);
    EXPECT_EQ(outcome, DataFolderLock::Outcome::Locked);

    EXPECT_EQ(DataFolderLock::Acquire(data, outcome, problem), nullptr);
    EXPECT_EQ(outcome, DataFolderLock::Outcome::HeldElsewhere);
    EXPECT_NE(problem.find("already running"), std::string::npos) << problem;
    EXPECT_NE(problem.find(data), std::string::npos) << problem;
    // Another folder is free.
    EXPECT_TRUE(DataFolderLock::Acquire(folder.File("other"), outcome, problem));

    first.reset();
    EXPECT_TRUE(DataFolderLock::Acquire(data, outcome, problem));
    EXPECT_EQ(outcome, DataFolderLock::Outcome::Locked);

}

// --- Read-only storage: as a player's own files (root ignores permission bits) -------------

enum class ReadOnlyKind { File, Folder, LeftoverSidecars };

void MakeReadOnly(const std::string& path) { ::chmod(path.c_str(), S_IRUSR | S_IRGRP | S_IROTH | (fs::is_directory(path) ? S_IXUSR | S_IXGRP | S_IXOTH : 0)); }
void MakeWritable(const std::string& path) { ::chmod(path.c_str(), S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH | (fs::is_directory(path) ? S_IXUSR | S_IXGRP | S_IXOTH : 0)); }

// The whole story of one kind; returns which step went wrong (0: none).
int ReadOnlyStory(const std::string& base, ReadOnlyKind kind) {
    const std::string data = base + "/data";
    const std::string path = data + "/prefs.db";
    fs::create_directories(data);
    {
        auto store = KeyValueStore::Open(path);
        store->SetInt("song_highscore_a", 300);
        if (!store->Save()) return 1;
    }
    if (kind == ReadOnlyKind::LeftoverSidecars) {
        // A session killed while the file was read-only left these with its mode.
        for (const char* suffix : {"-wal", "-shm"}) {
            store_test::WriteAll(path + suffix, "");
            MakeReadOnly(path + suffix);
        }
        auto store = KeyValueStore::Open(path);
        if (!store->IsPersistent()) return 2;
        if (store->GetInt("song_highscore_a") != 300) return 3;
        store->SetInt("song_highscore_a", 310);
        if (!store->Save()) return 4;
        store.reset();
        return KeyValueStore::Open(path)->GetInt("song_highscore_a") == 310 ? 0 : 5;
    }
    const std::string locked = kind == ReadOnlyKind::File ? path : data;
    MakeReadOnly(locked);
    auto store = KeyValueStore::Open(path);
    if (store->IsPersistent()) return 6;
    if (store->GetInt("song_highscore_a") != 300) return 7;  // earlier progress is read
    store->SetInt("song_highscore_a", 450);
    if (store->Save()) return 8;
    MakeWritable(locked);
    store->RetryFailedSave(KeyValueStore::kFirstRetrySeconds);
    if (store->HasFailedSave()) return 9;
    store.reset();
    for (const char* suffix : {"-wal", "-shm"}) {
        struct stat side {};
        if (::stat((path + suffix).c_str(), &side) == 0 && (side.st_mode & S_IWUSR) == 0) return 10;
    }
    return KeyValueStore::Open(path)->GetInt("song_highscore_a") == 450 ? 0 : 11;
}

class KeyValueStoreReadOnly : public testing::TestWithParam<ReadOnlyKind> {};

TEST_P(KeyValueStoreReadOnly, ProgressIsReadAndSavedOnceWritableAgain) {
    TempFolder folder;
    if (::geteuid() != 0) {
        EXPECT_EQ(ReadOnlyStory(folder.Path().string(), GetParam()), 0);
        return;
    }
    fs::permissions(folder.Path(), fs::perms::all);
    const std::string base = folder.Path().string();
    const ReadOnlyKind kind = GetParam();
    EXPECT_EXIT(
        {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(100);
            std::_Exit(ReadOnlyStory(base, kind));
        },
        testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, KeyValueStoreReadOnly,
                         testing::Values(ReadOnlyKind::File, ReadOnlyKind::Folder, ReadOnlyKind::LeftoverSidecars));

}  // namespace
}  // namespace mivo
