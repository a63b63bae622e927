#pragma once
// The player's preferences and progress: integers, floats and texts under plain
// text keys, kept in one SQLite file in the data folder.
//
// Reads and writes touch only an in-memory map, so game code may call them every
// frame. Nothing reaches the disk until Save(): it writes every change made since
// the previous Save in one transaction, so a crash or a kill leaves the file with
// either all of a Save or none of it. Callers that must not lose a write (a score,
// an unlock, a purchase) call Save() right after it; settings sliders may save
// when the screen closes. The destructor saves whatever is still pending.
//
// Types are strict, as on phone engines: GetInt on a key that holds a float or a
// text returns the default (silently: that lookup may run every frame).
//
// Not thread-safe: one store per process, used from the game thread.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace mivo {

enum class ValueType { None, Int, Float, String };

// A stored value as a merge rule sees it.
using StoredValue = std::variant<int, float, std::string>;
// Which value a key keeps when the file and this session both hold one.
enum class MergeChoice { File, Session };
// Decides that: called with the file's value and this session's value.
using MergeRule = std::function<MergeChoice(const StoredValue& fileValue, const StoredValue& sessionValue)>;

class KeyValueStore {
public:
    // Opens or creates the database at path (creating a missing parent folder).
    // A damaged file (not a database, a table layout this store did not write, a
    // failed quick integrity check) is renamed aside to "<path>.damaged-<n>" (first
    // unused n from 1; its -wal file goes along) with one Error line naming both
    // paths, and an empty store starts in its place. If the file cannot be written
    // (folder missing and not creatable, read-only file or folder) one Error line
    // is logged and the store works in memory: the game runs, it starts from what
    // the file holds whenever it can be read at all, and every later Save tries the
    // file again, so once it is writable the session's changes reach it.
    // Another process writing the file at the same moment is waited for up to
    // kBusyTimeoutMs; the app keeps one game per data folder (DataFolderLock).
    // Called once at start by the app with the path in the data folder.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path);
    // A store that never touches the disk (SQLite in memory); for tests and tools.
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    static constexpr int kBusyTimeoutMs = 1000;
    // Waits between retries of a failed Save: doubled after each failure, up to the last.
    static constexpr double kFirstRetrySeconds = 1.0;
    static constexpr double kLastRetrySeconds = 30.0;

    ~KeyValueStore();  // saves pending changes
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(const std::string& key) const;
    ValueType TypeOf(const std::string& key) const;  // None when absent
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    // A Set replaces any value of any type under the key.
    void SetInt(const std::string& key, int value);
    // NaN is refused with an Error line (SQLite would store it as NULL, so it
    // could not come back); the key keeps its old value.
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // A store that fell back to memory at Open merges the file's rows in when it
    // reaches the file later; the file may hold values this session never saw (it
    // was unreadable, or another game wrote it meanwhile). By default this
    // session's changes win then. A rule registered here decides instead for every
    // key starting with keyPrefix that both hold (a value only ever raised, say).
    // Registering the same prefix again replaces its rule; the longest matching
    // prefix applies.
    void SetMergeRule(const std::string& keyPrefix, MergeRule rule);

    // Writes every change since the last successful Save in one committed
    // transaction. Costs one fsync (about 0.4 ms on a desktop SSD, several ms on
    // phone flash): call it after a durable write or when a screen closes, never
    // per frame. On failure: rolls back, keeps the changes pending for the next
    // Save, logs one Error line ("disk full" when it is), returns false; the
    // failures that follow stay quiet until a Save succeeds again, which logs one
    // Info line. True when nothing was pending. A store that fell back to memory
    // at Open first tries to open its file again (false while it cannot).
    bool Save();
    // Called once per frame with the real time in seconds: repeats a failed Save
    // when its wait is over (see kFirstRetrySeconds), so progress reaches the disk
    // once it has room again or the file is writable again. Cheap when nothing failed.
    void RetryFailedSave(double nowSeconds);

    bool HasPendingChanges() const { return m_deleteAllPending || !m_dirty.empty(); }
    // False while the store works in memory (Open fell back, or OpenInMemory).
    // OpenInMemory's Save always succeeds; a fallback store's Save reports whether
    // it reached the file.
    bool IsPersistent() const { return m_persistent; }
    // A Save failed and its changes wait for RetryFailedSave or the next Save.
    bool HasFailedSave() const { return m_saveFailed; }
    // Caps the file's size in pages of this connection, as a full disk would; for
    // tests of the disk-full path (0 lifts the cap as far as SQLite allows).
    void LimitFilePagesForTesting(long long pages);
    const std::string& Path() const { return m_path; }
    // All keys, sorted; for tools and tests (allocates, not for per-frame use).
    std::vector<std::string> Keys() const;

private:
    using Value = StoredValue;

    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Db = std::unique_ptr<sqlite3, DbCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    KeyValueStore(Db db, std::string path, bool persistent);
    static std::unique_ptr<KeyValueStore> OpenMemoryFallback(const std::string& path);
    bool Prepare();
    // A fallback store's attempt to reach its file again; true once persistent.
    bool TryReopenFile();
    void NoteSaveFailure(const std::string& reason);
    // Reads every row of `source` (this store's database, or a read-only copy) into
    // the map, except keys changed since; false when nothing could be read (logged
    // unless quiet).
    bool LoadRows(sqlite3* source, bool quiet = false);
    void ReadUnwritableFile();
    void Set(const std::string& key, Value value);
    // The rule for key, nullptr when none.
    const MergeRule* MergeRuleFor(const std::string& key) const;
    bool WritePending();

    Db m_db;
    std::string m_path;
    bool m_persistent = false;
    // Open fell back to memory because the file could not be written: Save tries again.
    bool m_reopenFile = false;
    bool m_saveFailed = false;
    std::string m_lastFailure;
    double m_now = 0;
    double m_retryDelay = kFirstRetrySeconds;
    double m_nextRetryAt = 0;
    std::unordered_map<std::string, Value> m_values;
    // Keys set or deleted since the last Save; a key absent from m_values is a delete.
    std::unordered_set<std::string> m_dirty;
    bool m_deleteAllPending = false;
    std::vector<std::pair<std::string, MergeRule>> m_mergeRules;  // key prefix, rule

    Statement m_begin;
    Statement m_commit;
    Statement m_rollback;
    Statement m_upsert;
    Statement m_delete;
    Statement m_deleteAll;
};

}  // namespace mivo
