// The store against the faults of real storage: a full disk, a read-only file or
// folder, files left behind with the wrong mode, and other games on the same file.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "platform/log/platform_log.h"
#include "platform/store/data_folder_lock.h"
#include "platform/store/key_value_store.h"
#include "store_test_support.h"
#include "support/story_as_player.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

namespace fs = std::filesystem;
using store_test::RawDb;
using test_support::ExpectStoryAsPlayer;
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
    const ReadOnlyKind kind = GetParam();
    ExpectStoryAsPlayer([kind](const std::string& base) { return ReadOnlyStory(base, kind); });
}

INSTANTIATE_TEST_SUITE_P(Kinds, KeyValueStoreReadOnly,
                         testing::Values(ReadOnlyKind::File, ReadOnlyKind::Folder, ReadOnlyKind::LeftoverSidecars));

// --- A file unreadable at Open meets the session's changes later ----------------------------

MergeChoice KeepHigher(const StoredValue& fileValue, const StoredValue& sessionValue) {
    return std::get<int>(fileValue) > std::get<int>(sessionValue) ? MergeChoice::File : MergeChoice::Session;
}

// The file holds best_low 500, best_high 200, best_kept 70 and name "file"; the
// session cannot read it, sets best_low 300, best_high 400 and name "session", and
// reaches the file once it is readable and writable again. Returns the failing step.
int UnreadableFileStory(const std::string& base) {
    const std::string path = base + "/prefs.db";
    {
        auto store = KeyValueStore::Open(path);
        store->SetInt("best_low", 500);
        store->SetInt("best_high", 200);
        store->SetInt("best_kept", 70);
        store->SetString("name", "file");
        if (!store->Save()) return 1;
    }
    ::chmod(path.c_str(), 0);
    auto store = KeyValueStore::Open(path);
    if (store->IsPersistent() || store->HasKey("best_low")) return 2;  // the file was not read
    store->SetMergeRule("best_", KeepHigher);
    store->SetInt("best_low", 300);
    store->SetInt("best_high", 400);
    store->SetString("name", "session");
    if (store->Save()) return 3;
    MakeWritable(path);
    store->RetryFailedSave(KeyValueStore::kFirstRetrySeconds);
    if (store->HasFailedSave()) return 4;
    // What this session shows now is what the file holds.
    auto reader = KeyValueStore::Open(path);
    for (KeyValueStore* seen : {store.get(), reader.get()}) {
        if (seen->GetInt("best_low") != 500) return 5;   // the file's higher best stays
        if (seen->GetInt("best_high") != 400) return 6;  // the session's higher best wins
        if (seen->GetInt("best_kept") != 70) return 7;   // untouched rows join
        if (seen->GetString("name") != "session") return 8;  // no rule: the session wins
    }
    return 0;
}

TEST(KeyValueStoreMergeRule, DecidesBetweenTheFileAndTheSessionForItsPrefixOnly) {
    ExpectStoryAsPlayer(UnreadableFileStory);
}

}  // namespace
}  // namespace mivo
