#include "platform/store/key_value_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

namespace fs = std::filesystem;

// The `type` column. These numbers are the file format: never renumber them.
constexpr int kStoredInt = 1;
constexpr int kStoredFloat = 2;
constexpr int kStoredString = 3;

enum class OpenOutcome { Ready, Damaged, CannotWrite };

std::string ErrorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement to completion, ignoring any rows; returns the SQLite code.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a statement and returns the first column of every row as text.
int QueryTexts(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Pragmas and table shared by file and memory databases.
int Configure(sqlite3* db) {
    // WAL with synchronous=FULL: a commit is on disk when Save() returns. NORMAL
    // would also survive a process crash or kill (what the game mostly meets),
    // but may lose the last commits on power loss; FULL costs one extra fsync per
    // Save, and the game saves a few times per song, so the cost is irrelevant.
    std::vector<std::string> mode;
    int rc = QueryTexts(db, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return rc;
    rc = Exec(db, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return rc;
    return Exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type INTEGER, value)");
}

// Checks an opened file is an intact store of ours (or an empty database).
OpenOutcome CheckFile(sqlite3* db, std::string& reason) {
    std::vector<std::string> check;
    int rc = QueryTexts(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) {
        reason = ErrorOf(db);
        return IsDamageCode(rc) ? OpenOutcome::Damaged : OpenOutcome::CannotWrite;
    }
    if (check.empty() || check.front() != "ok") {
        reason = "integrity check: " + (check.empty() ? std::string("no answer") : check.front());
        return OpenOutcome::Damaged;
    }
    std::vector<std::string> tables;
    rc = QueryTexts(db, "SELECT name FROM sqlite_master WHERE type='table'", tables);
    if (rc != SQLITE_OK) {
        reason = ErrorOf(db);
        return IsDamageCode(rc) ? OpenOutcome::Damaged : OpenOutcome::CannotWrite;
    }
    if (std::find(tables.begin(), tables.end(), "kv") == tables.end()) {
        if (tables.empty()) return OpenOutcome::Ready;  // new file
        reason = "holds tables of another program (" + tables.front() + ")";
        return OpenOutcome::Damaged;
    }
    // table_info columns: cid, name, type, notnull, dflt_value, pk. We need the names.
    std::vector<std::string> columns;
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('kv') ORDER BY cid", -1,
                            &statement, nullptr);
    if (rc == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
    }
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
        reason = "table kv has other columns than key, type, value";
        return OpenOutcome::Damaged;
    }
    return OpenOutcome::Ready;
}

// SQLite gives the -wal and -shm files the mode of the database when it creates
// them. Left behind by a session that met a read-only file (a kill, or a read-only
// connection that may not delete them), they keep that mode after the player
// makes the file writable again, and then every write fails. They follow the file.
void MatchSidecarModes(const std::string& path) {
    std::error_code ec;
    const fs::perms mode = fs::status(path, ec).permissions() & fs::perms::mask;
    if (ec) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path + suffix;
        const fs::file_status status = fs::status(side, ec);
        if (ec || !fs::is_regular_file(status)) continue;
        if ((status.permissions() & fs::perms::mask) == mode) continue;
        fs::permissions(side, mode, ec);
        if (ec) {
            PlatformLog::Warning("KeyValueStore: cannot give " + side + " the mode of " + path + " (" +
                                 ec.message() + ")");
        }
    }
}

// The words a player understands for the usual causes, then SQLite's own.
std::string FailureOf(sqlite3* db) {
    if (!db) return "out of memory";
    switch (sqlite3_extended_errcode(db) & 0xff) {
        case SQLITE_FULL: return std::string("disk full (") + sqlite3_errmsg(db) + ")";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return std::string("another program is writing it (") + sqlite3_errmsg(db) + ")";
        case SQLITE_READONLY: return std::string("the file is read-only (") + sqlite3_errmsg(db) + ")";
        default: return sqlite3_errmsg(db);
    }
}

sqlite3* OpenHandle(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, KeyValueStore::kBusyTimeoutMs);
    return db;
}

// Opens path read-write and checks it. On Ready, db holds the configured handle.
OpenOutcome OpenFile(const std::string& path, sqlite3*& db, std::string& reason) {
    MatchSidecarModes(path);
    db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = ErrorOf(db);
        sqlite3_close(db);
        db = nullptr;
        return OpenOutcome::CannotWrite;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, KeyValueStore::kBusyTimeoutMs);
    OpenOutcome outcome = OpenOutcome::Ready;
    if (sqlite3_db_readonly(db, "main") == 1) {
        reason = "the file is read-only";
        outcome = OpenOutcome::CannotWrite;
    } else {
        outcome = CheckFile(db, reason);
    }
    if (outcome == OpenOutcome::Ready) {
        rc = Configure(db);
        if (rc != SQLITE_OK) {
            reason = FailureOf(db);
            outcome = IsDamageCode(rc) ? OpenOutcome::Damaged : OpenOutcome::CannotWrite;
        }
    }
    if (outcome != OpenOutcome::Ready) {
        sqlite3_close(db);
        db = nullptr;
    }
    return outcome;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Moves a damaged database (and its WAL, which must not be replayed into the new
// file) to the first free "<path>.damaged-<n>". Returns the new path, "" on failure.
std::string SetAside(const std::string& path, std::string& failure) {
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path + ".damaged-" + std::to_string(n);
        if (!Exists(aside) && !Exists(aside + "-wal")) break;
    }
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        failure = ec.message();
        return "";
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (Exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
    }
    return aside;
}

// A folder of our own under the system's temporary folder, removed when it goes.
class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        std::error_code ec;
        m_path = fs::temp_directory_path(ec) /
                 ("mivocats-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(m_path, ec);
        if (!fs::create_directories(m_path, ec)) m_path.clear();
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

int Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

void BindKey(sqlite3_stmt* statement, const std::string& key) {
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

// The value of a row (key, type, value) as this store reads it; none when the type
// column and the value do not agree or the integer does not fit.
std::optional<StoredValue> ColumnValue(sqlite3_stmt* row) {
    const int type = sqlite3_column_int(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    if (type == kStoredInt && storage == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value < INT_MIN || value > INT_MAX) return std::nullopt;
        return static_cast<int>(value);
    }
    if (type == kStoredFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        return static_cast<float>(sqlite3_column_double(row, 2));
    }
    if (type == kStoredString && storage == SQLITE_TEXT) return ColumnText(row, 2);
    return std::nullopt;
}

}  // namespace

void KeyValueStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close(db); }
void KeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

KeyValueStore::KeyValueStore(Db db, std::string path, bool persistent)
    : m_db(std::move(db)), m_path(std::move(path)), m_persistent(persistent) {}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            PlatformLog::Error("KeyValueStore: cannot create the folder of " + path + " (" +
                               ec.message() + "); progress is kept in memory until it can be saved there");
            auto fallback = OpenMemoryFallback(path);
            fallback->m_reopenFile = true;
            return fallback;
        }
    }
    sqlite3* db = nullptr;
    std::string reason;
    OpenOutcome outcome = OpenFile(path, db, reason);
    if (outcome == OpenOutcome::Damaged) {
        std::string failure;
        const std::string aside = SetAside(path, failure);
        if (aside.empty()) {
            PlatformLog::Error("KeyValueStore: " + path + " is damaged (" + reason +
                               ") and cannot be moved aside (" + failure +
                               "); progress is kept in memory only this session");
            return OpenMemoryFallback(path);
        }
        PlatformLog::Error("KeyValueStore: " + path + " is damaged (" + reason + "); moved it to " +
                           aside + " and started an empty store");
        outcome = OpenFile(path, db, reason);
    }
    if (outcome != OpenOutcome::Ready) {
        PlatformLog::Error("KeyValueStore: cannot write " + path + " (" + reason +
                           "); progress is kept in memory until it can be saved there");
        // What the player earned before is still theirs to see: read the file if
        // it can be read at all, and keep this session's changes in memory.
        auto fallback = OpenMemoryFallback(path);
        fallback->m_reopenFile = true;
        fallback->ReadUnwritableFile();
        return fallback;
    }
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(Db(db), path, true));
    if (!store->Prepare()) return OpenMemoryFallback(path);
    store->LoadRows(store->m_db.get());
    return store;
}

void KeyValueStore::ReadUnwritableFile() {
    std::error_code ec;
    if (!fs::is_regular_file(m_path, ec)) return;  // nothing earned yet
    // A read-only connection reads a WAL file only where it may make or use the
    // -shm file; in a read-only folder it cannot, so it reads a copy instead.
    if (sqlite3* db = OpenHandle(m_path, SQLITE_OPEN_READONLY)) {
        const bool read = LoadRows(db, /*quiet=*/true);
        sqlite3_close(db);
        MatchSidecarModes(m_path);
        if (read) return;
    }
    ScratchFolder scratch;
    const fs::path copy = scratch.Path() / "copy.db";
    bool copied = !scratch.Path().empty() && fs::copy_file(m_path, copy, ec);
    if (copied && Exists(m_path + "-wal")) copied = fs::copy_file(m_path + "-wal", copy.string() + "-wal", ec);
    sqlite3* db = copied ? OpenHandle(copy.string(), SQLITE_OPEN_READWRITE) : nullptr;
    if (!db || !LoadRows(db, /*quiet=*/true)) {
        PlatformLog::Error("KeyValueStore: cannot read " + m_path + " either (" +
                           (db ? FailureOf(db) : ec ? ec.message() : std::string("cannot copy it")) +
                           "); earlier progress is not shown this session but stays in the file");
    }
    sqlite3_close(db);
}

bool KeyValueStore::TryReopenFile() {
    std::error_code ec;
    const fs::path parent = fs::path(m_path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    sqlite3* db = nullptr;
    std::string reason;
    if (OpenFile(m_path, db, reason) != OpenOutcome::Ready) return false;
    // Statements first: a handle with live statements does not close.
    for (Statement* statement : {&m_begin, &m_commit, &m_rollback, &m_upsert, &m_delete, &m_deleteAll}) {
        statement->reset();
    }
    m_db.reset(db);
    m_persistent = true;
    m_reopenFile = false;
    if (!Prepare()) {
        m_persistent = false;
        return false;
    }
    // What the file holds and this session did not change (it may not have been
    // readable before) joins the store; this session's changes win, except where a
    // merge rule keeps the file's value.
    if (!m_deleteAllPending) LoadRows(m_db.get());
    return true;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() { return OpenMemoryFallback(""); }

std::unique_ptr<KeyValueStore> KeyValueStore::OpenMemoryFallback(const std::string& path) {
    sqlite3* db = nullptr;
    // An in-memory database only fails to open when memory is exhausted.
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK || Configure(db) != SQLITE_OK) {
        PlatformLog::Error("KeyValueStore: cannot open an in-memory database: " + ErrorOf(db));
    }
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(Db(db), path, false));
    store->Prepare();
    return store;
}

KeyValueStore::~KeyValueStore() {
    if (HasPendingChanges()) Save();
}

bool KeyValueStore::Prepare() {
    struct Entry {
        Statement* statement;
        const char* sql;
    };
    const Entry entries[] = {
        {&m_begin, "BEGIN IMMEDIATE"},
        {&m_commit, "COMMIT"},
        {&m_rollback, "ROLLBACK"},
        {&m_upsert, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)"},
        {&m_delete, "DELETE FROM kv WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM kv"},
    };
    for (const Entry& entry : entries) {
        sqlite3_stmt* statement = nullptr;
        if (!m_db || sqlite3_prepare_v3(m_db.get(), entry.sql, -1, SQLITE_PREPARE_PERSISTENT,
                                        &statement, nullptr) != SQLITE_OK) {
            PlatformLog::Error("KeyValueStore: cannot prepare '" + std::string(entry.sql) +
                               "' for " + m_path + ": " + ErrorOf(m_db.get()));
            return false;
        }
        entry.statement->reset(statement);
    }
    return true;
}

bool KeyValueStore::LoadRows(sqlite3* source, bool quiet) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(source, "SELECT key, type, value FROM kv", -1, &raw, nullptr) !=
        SQLITE_OK) {
        if (!quiet) PlatformLog::Error("KeyValueStore: cannot read " + m_path + ": " + ErrorOf(source));
        return false;
    }
    Statement select(raw);
    int dropped = 0;
    std::string firstDropped;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::string key = ColumnText(raw, 0);
        const bool changed = m_dirty.count(key) != 0;
        const MergeRule* rule = changed ? MergeRuleFor(key) : nullptr;
        const auto session = rule ? m_values.find(key) : m_values.end();
        // Changed since (set or deleted): the change wins unless a rule decides.
        if (changed && session == m_values.end()) continue;
        std::optional<Value> value = ColumnValue(raw);
        if (!value) {
            if (changed) continue;  // the change replaces the row anyway
            if (dropped++ == 0) firstDropped = key;
            m_dirty.insert(std::move(key));  // the next Save deletes the row
            continue;
        }
        if (changed) {
            if ((*rule)(*value, session->second) != MergeChoice::File) continue;
            m_dirty.erase(key);  // the file keeps its row
        }
        m_values.insert_or_assign(std::move(key), std::move(*value));
    }
    if (rc != SQLITE_DONE) {
        if (quiet && m_values.empty()) return false;
        PlatformLog::Error("KeyValueStore: reading " + m_path + " stopped early: " +
                           ErrorOf(source));
    }
    if (dropped > 0) {
        PlatformLog::Warning("KeyValueStore: dropped " + std::to_string(dropped) +
                             " unreadable entries from " + m_path + " (first: '" + firstDropped +
                             "')");
    }
    return true;
}

bool KeyValueStore::HasKey(const std::string& key) const { return m_values.count(key) != 0; }

ValueType KeyValueStore::TypeOf(const std::string& key) const {
    const auto found = m_values.find(key);
    if (found == m_values.end()) return ValueType::None;
    switch (found->second.index()) {
        case 0: return ValueType::Int;
        case 1: return ValueType::Float;
        default: return ValueType::String;
    }
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    const auto found = m_values.find(key);
    if (found == m_values.end()) return defaultValue;
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    const auto found = m_values.find(key);
    if (found == m_values.end()) return defaultValue;
    const float* value = std::get_if<float>(&found->second);
    return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto found = m_values.find(key);
    if (found == m_values.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : defaultValue;
}

void KeyValueStore::Set(const std::string& key, Value value) {
    m_values.insert_or_assign(key, std::move(value));
    m_dirty.insert(key);
}

void KeyValueStore::SetInt(const std::string& key, int value) { Set(key, value); }

void KeyValueStore::SetFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        PlatformLog::Error("KeyValueStore: SetFloat('" + key + "') with NaN refused; key unchanged");
        return;
    }
    Set(key, value);
}

void KeyValueStore::SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }

void KeyValueStore::DeleteKey(const std::string& key) {
    if (m_values.erase(key) != 0) m_dirty.insert(key);
}

void KeyValueStore::SetMergeRule(const std::string& keyPrefix, MergeRule rule) {
    for (auto& entry : m_mergeRules) {
        if (entry.first == keyPrefix) {
            entry.second = std::move(rule);
            return;
        }
    }
    m_mergeRules.emplace_back(keyPrefix, std::move(rule));
}

const MergeRule* KeyValueStore::MergeRuleFor(const std::string& key) const {
    const MergeRule* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [prefix, rule] : m_mergeRules) {
        if (!rule || key.compare(0, prefix.size(), prefix) != 0) continue;
        if (!best || prefix.size() > bestLength) {
            best = &rule;
            bestLength = prefix.size();
        }
    }
    return best;
}

void KeyValueStore::DeleteAll() {
    m_values.clear();
    m_dirty.clear();
    m_deleteAllPending = true;
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_values.size());
    for (const auto& entry : m_values) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool KeyValueStore::WritePending() {
    if (Step(m_begin.get()) != SQLITE_DONE) return false;
    if (m_deleteAllPending && Step(m_deleteAll.get()) != SQLITE_DONE) return false;
    for (const std::string& key : m_dirty) {
        const auto found = m_values.find(key);
        if (found == m_values.end()) {
            BindKey(m_delete.get(), key);
            if (Step(m_delete.get()) != SQLITE_DONE) return false;
            continue;
        }
        sqlite3_stmt* upsert = m_upsert.get();
        BindKey(upsert, key);
        const Value& value = found->second;
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert, 2, kStoredInt);
            sqlite3_bind_int64(upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(upsert, 2, kStoredFloat);
            sqlite3_bind_double(upsert, 3, *f);
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_int(upsert, 2, kStoredString);
            sqlite3_bind_text64(upsert, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        if (Step(upsert) != SQLITE_DONE) return false;
    }
    return Step(m_commit.get()) == SQLITE_DONE;
}

void KeyValueStore::NoteSaveFailure(const std::string& reason) {
    const std::size_t changes = m_dirty.size() + (m_deleteAllPending ? 1 : 0);
    // Retries fail the same way while the cause lasts: one line per cause.
    if (!m_saveFailed || reason != m_lastFailure) {
        PlatformLog::Error("KeyValueStore: saving " + std::to_string(changes) + " changes to " +
                           (m_path.empty() ? ":memory:" : m_path) + " failed (" + reason +
                           "); they stay pending and saving is tried again");
    }
    m_lastFailure = reason;
    m_saveFailed = true;
    m_nextRetryAt = m_now + m_retryDelay;
    m_retryDelay = std::min(m_retryDelay * 2, kLastRetrySeconds);
}

bool KeyValueStore::Save() {
    if (!HasPendingChanges()) return true;
    if (m_reopenFile && !TryReopenFile()) {
        NoteSaveFailure(m_persistent ? FailureOf(m_db.get()) : "the file still cannot be written");
        return false;
    }
    if (!m_begin) {
        PlatformLog::Error("KeyValueStore: cannot save " + m_path + ": the database did not open");
        return false;
    }
    if (!WritePending()) {
        const std::string reason = FailureOf(m_db.get());
        if (!sqlite3_get_autocommit(m_db.get())) Step(m_rollback.get());
        NoteSaveFailure(reason);
        return false;
    }
    m_dirty.clear();
    m_deleteAllPending = false;
    if (m_saveFailed) {
        PlatformLog::Info("KeyValueStore: saved the pending changes to " + m_path + " after all");
        m_saveFailed = false;
        m_lastFailure.clear();
    }
    m_retryDelay = kFirstRetrySeconds;
    return true;
}

void KeyValueStore::RetryFailedSave(double nowSeconds) {
    m_now = nowSeconds;
    if (!m_saveFailed || nowSeconds < m_nextRetryAt) return;
    Save();
}

void KeyValueStore::LimitFilePagesForTesting(long long pages) {
    const std::string sql = "PRAGMA max_page_count=" + std::to_string(pages > 0 ? pages : 0x7ffffffe);
    Exec(m_db.get(), sql.c_str());
}

}  // namespace mivo
