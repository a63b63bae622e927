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

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace mivo {

enum class ValueType { None, Int, Float, String };

class KeyValueStore {
public:
    // Opens or creates the database at path (creating a missing parent folder).
    // A damaged file (not a database, a table layout this store did not write, a
    // failed quick integrity check) is renamed aside to "<path>.damaged-<n>" (first
    // unused n from 1; its -wal file goes along) with one Error line naming both
    // paths, and an empty store starts in its place. If the file cannot be written
    // (folder missing and not creatable, read-only file) one Error line is logged
    // and the store works in memory only: the game runs, it starts from what a
    // readable file holds, and nothing of this session persists.
    // Called once at start by the app with the path in the data folder.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path);
    // A store that never touches the disk (SQLite in memory); for tests and tools.
    static std::unique_ptr<KeyValueStore> OpenInMemory();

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

    // Writes every change since the last successful Save in one committed
    // transaction. Costs one fsync (about 0.4 ms on a desktop SSD, several ms on
    // phone flash): call it after a durable write or when a screen closes, never
    // per frame. On failure: rolls back, keeps the changes pending for the next
    // Save, logs one Error line, returns false. True when nothing was pending.
    bool Save();

    bool HasPendingChanges() const { return m_deleteAllPending || !m_dirty.empty(); }
    // False when Open fell back to memory (or for OpenInMemory): Save succeeds but
    // nothing outlives the process. The app may tell the player.
    bool IsPersistent() const { return m_persistent; }
    const std::string& Path() const { return m_path; }
    // All keys, sorted; for tools and tests (allocates, not for per-frame use).
    std::vector<std::string> Keys() const;

private:
    using Value = std::variant<int, float, std::string>;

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
    // Reads every row of `source` (this store's database, or a read-only copy) into the map.
    void LoadRows(sqlite3* source);
    void Set(const std::string& key, Value value);
    bool WritePending();

    Db m_db;
    std::string m_path;
    bool m_persistent = false;
    std::unordered_map<std::string, Value> m_values;
    // Keys set or deleted since the last Save; a key absent from m_values is a delete.
    std::unordered_set<std::string> m_dirty;
    bool m_deleteAllPending = false;

    Statement m_begin;
    Statement m_commit;
    Statement m_rollback;
    Statement m_upsert;
    Statement m_delete;
    Statement m_deleteAll;
};

}  // namespace mivo
