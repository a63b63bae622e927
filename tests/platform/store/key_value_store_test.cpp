/*
 * Checks the key-value store's contract: exact values across a reopen, explicit and destructor
 * saves, failed saves that stay pending, typed reads, damaged files and places that cannot be
 * written. Tests that need a file work in their own temporary folder and end one session by
 * destroying the store before Open reads the same path again. RawDb acts as a second SQLite
 * connection: it shows what has been committed, holds a lock, or builds files the store would not
 * write itself. ScopedLogCapture collects log lines, so where it is placed decides which steps a
 * log check covers.
 */
#include "platform/store/key_value_store.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <variant>

#include <gtest/gtest.h>

#include "platform/log/platform_log.h"
#include "store_test_support.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

using store_test::RawDb;
using store_test::ReadAll;
using store_test::WriteAll;
using test_support::TempFolder;

using Stored = std::variant<int, float, std::string>;

// The alternative held by the variant picks both the setter used in Put and the ValueType expected
// in ExpectHolds, so 2.5f and 2 would be different cases.
struct ValueCase {
    std::string key;
    Stored value;
};

// Keys must stay unique, because the reopen test compares the number of stored keys with the size
// of this list. The text with NUL passes its length 3 explicitly; without it the string would end
// after "a".
std::vector<ValueCase> ValueCases() {
    return {
        {"zero", 0},
        {"negative", -123456},
        {"int min", INT_MIN},
        {"int max", INT_MAX},
        {"tenth", 0.1f},
        {"pi", 3.14159274f},
        {"denormal", 1e-40f},
        {"float max", std::numeric_limits<float>::max()},
        {"negative zero", -0.0f},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"empty text", std::string()},
        {"unicode text", std::string("h\xC3\xA9llo \xE7\x8C\xAB \xF0\x9F\x90\xB1")},
        {"text with NUL", std::string("a\0b", 3)},
        {"long text", std::string(200000, 'x') + "end"},
        {"", std::string("empty key")},
        {"\xE8\xA8\xAD\xE5\xAE\x9A/volume", 0.75f},
    };
}

// get_if gives null for the alternatives not held, so exactly one of the three setters runs.
void Put(KeyValueStore& store, const ValueCase& c) {
    if (const int* i = std::get_if<int>(&c.value)) store.SetInt(c.key, *i);
    if (const float* f = std::get_if<float>(&c.value)) store.SetFloat(c.key, *f);
    if (const std::string* s = std::get_if<std::string>(&c.value)) store.SetString(c.key, *s);
}

// The fallbacks 99 and "default" match no value in ValueCases, so a read that falls back cannot
// pass as a hit. A failed ASSERT leaves this function only; the caller goes on with its next case.
void ExpectHolds(const KeyValueStore& store, const ValueCase& c) {
    SCOPED_TRACE("key '" + c.key + "'");
    ASSERT_TRUE(store.HasKey(c.key));
    if (const int* i = std::get_if<int>(&c.value)) {
        EXPECT_EQ(store.TypeOf(c.key), ValueType::Int);
        EXPECT_EQ(store.GetInt(c.key, 99), *i);
    }
    if (const float* f = std::get_if<float>(&c.value)) {
        EXPECT_EQ(store.TypeOf(c.key), ValueType::Float);
        const float got = store.GetFloat(c.key, 99);
        // Bit-exact: a float going through REAL (double) must come back unchanged.
        std::uint32_t gotBits = 0, wantBits = 0;
        // Comparing with == would accept 0.0f for the stored -0.0f; their bits differ in the sign,
        // 0x00000000 against 0x80000000.
        std::memcpy(&gotBits, &got, 4);
        std::memcpy(&wantBits, f, 4);
        EXPECT_EQ(gotBits, wantBits) << got << " vs " << *f;
    }
    if (const std::string* s = std::get_if<std::string>(&c.value)) {
        EXPECT_EQ(store.TypeOf(c.key), ValueType::String);
        EXPECT_EQ(store.GetString(c.key, "default"), *s);
    }
}

TEST(KeyValueStorePersistence, ValuesComeBackExactlyAfterReopen) {
    TempFolder folder;
    const std::string path = folder.File("prefs.db");
    {
        // The inner scope closes this store before the second Open, so the values below must come
        // from the file and not from a live session.
        auto store = KeyValueStore::Open(path);
        ASSERT_TRUE(store->IsPersistent());
        for (const ValueCase& c : ValueCases()) Put(*store, c);
        ASSERT_TRUE(store->Save());
    }
    // Capturing starts after the first session has closed, so the empty log speaks for the
    // reopening alone: a healthy file must load without a word.
    ScopedLogCapture log;
    auto reopened = KeyValueStore::Open(path);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(reopened->Keys().size(), ValueCases().size());
    for (const ValueCase& c : ValueCases()) ExpectHolds(*reopened, c);
}

TEST(KeyValueStorePersistence, ChangesReachTheFileOnlyAtSave) {
    TempFolder folder;
    const std::string path = folder.File("prefs.db");
    auto store = KeyValueStore::Open(path);
    store->SetInt("coins", 5);
    // A separate connection sees committed rows only. The count of 0 also shows that Open has
    // already created the kv table, since QueryInt answers -1 when the query cannot be prepared.
    RawDb raw(path);
    EXPECT_EQ(raw.QueryInt("SELECT COUNT(*) FROM kv"), 0);
    EXPECT_TRUE(store->HasPendingChanges());
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(raw.QueryInt("SELECT value FROM kv WHERE key = 'coins'"), 5);
}

TEST(KeyValueStorePersistence, DestructorSavesPendingChanges) {
    TempFolder folder;
    const std::string path = folder.File("prefs.db");
    // The temporary store dies at the end of this statement, so its destructor has written the
    // name before the next line opens the file.
    KeyValueStore::Open(path)->SetString("name", "Mochi");
    EXPECT_EQ(KeyValueStore::Open(path)->GetString("name"), "Mochi");
}

TEST(KeyValueStorePersistence, DeletesPersist) {
    TempFolder folder;
    const std::string path = folder.File("prefs.db");
    {
        auto store = KeyValueStore::Open(path);
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetInt("c", 3);
        ASSERT_TRUE(store->Save());
        // No Save follows these two deletes: the destructor has to write them. Deleting a key that
        // does not exist must do no harm to the others.
        store->DeleteKey("b");
        store->DeleteKey("never there");
    }
    {
        auto store = KeyValueStore::Open(path);
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c"}));
        // DeleteAll then a new key in the same Save: only the new key survives.
        store->DeleteAll();
        // Order matters inside one Save: the clearing has to apply before this set, or "d" would
        // be wiped together with "a" and "c".
        store->SetInt("d", 4);
        ASSERT_TRUE(store->Save());
        // A key set and deleted before one Save must not reach the file either.
        store->SetInt("e", 5);
        store->DeleteKey("e");
    }
    auto store = KeyValueStore::Open(path);
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"d"}));
    EXPECT_EQ(store->GetInt("d"), 4);
}

TEST(KeyValueStorePersistence, FailedSaveKeepsChangesPendingForTheNextSave) {
    TempFolder folder;
    const std::string path = folder.File("prefs.db");
    auto store = KeyValueStore::Open(path);
    store->SetInt("kept", 1);
    ASSERT_TRUE(store->Save());
    store->SetInt("score", 900);
    store->DeleteKey("kept");

    // Held by pointer so that the test can close this connection before the store saves again.
    auto other = std::make_unique<RawDb>(path);
    other->Exec("BEGIN IMMEDIATE");  // another writer holds the lock: our Save must fail
    {
        ScopedLogCapture log;
        EXPECT_FALSE(store->Save());
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Error);
        EXPECT_NE(log.Entries()[0].message.find(path), std::string::npos) << log.Entries()[0].message;
    }
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("score"), 900);  // reads are unaffected
    // Ending the transaction releases the write lock, so the same pending changes can now go
    // through without being set again.
    other->Exec("ROLLBACK");
    other.reset();

    EXPECT_TRUE(store->Save());
    store.reset();
    auto reopened = KeyValueStore::Open(path);
    // "score" alone proves that both kinds of change survived the failed Save: the new value and
    // the delete of "kept".
    EXPECT_EQ(reopened->Keys(), (std::vector<std::string>{"score"}));
}

// Each want is either the stored value, for the matching type, or the default which the test
// passes to that getter.
struct TypeCase {
    const char* label;
    ValueCase stored;
    int wantInt;
    float wantFloat;
    std::string wantString;
};

// No conversion takes place between types: the int 7 is not read as 7.0f, and the text "12" is not
// parsed to 12. Each mismatch yields the caller's default and logs nothing.
TEST(KeyValueStoreTypes, ReadingWithAnotherTypeGivesTheDefaultSilently) {
    const TypeCase cases[] = {
        {"int", {"k", 7}, 7, -1.0f, "default"},
        {"float", {"k", 2.5f}, -1, 2.5f, "default"},
        {"text", {"k", std::string("12")}, -1, -1.0f, "12"},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto store = KeyValueStore::OpenInMemory();
        Put(*store, c.stored);
        ScopedLogCapture log;
        EXPECT_EQ(store->GetInt("k", -1), c.wantInt);
        EXPECT_EQ(store->GetFloat("k", -1.0f), c.wantFloat);
        EXPECT_EQ(store->GetString("k", "default"), c.wantString);
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST(KeyValueStoreTypes, SetReplacesTheTypeToo) {
    TempFolder folder;
    const std::string path = folder.File("prefs.db");
    {
        auto store = KeyValueStore::Open(path);
        store->SetFloat("speed", 1.5f);
        ASSERT_TRUE(store->Save());
        // The float row is already in the file, so the destructor's save must replace its type
        // along with its value.
        store->SetString("speed", "fast");
    }
    auto store = KeyValueStore::Open(path);
    EXPECT_EQ(store->TypeOf("speed"), ValueType::String);
    EXPECT_EQ(store->GetFloat("speed", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("speed"), "fast");
    EXPECT_EQ(store->TypeOf("absent"), ValueType::None);
}

// SQLite turns a NaN into NULL, which could not come back as a float. The set is therefore
// rejected with one error naming the key, and the earlier 0.5 stays readable.
TEST(KeyValueStoreTypes, NanIsRefusedAndTheOldValueKept) {
    auto store = KeyValueStore::OpenInMemory();
    store->SetFloat("volume", 0.5f);
    ScopedLogCapture log;
    store->SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Error);
    EXPECT_NE(log.Entries()[0].message.find("volume"), std::string::npos);
    EXPECT_EQ(store->GetFloat("volume"), 0.5f);
}

// Files that are not an intact store of ours, as the player's phone may hold them.
struct DamageCase {
    const char* label;
    // Creates the file at path, where nothing exists yet, and must have closed it on return
    // because the test reads its bytes next.
    void (*make)(const std::string& path);
};

// The bytes follow from the index, so every run gets the same file. It starts with 13, 151, which
// is not the text header of an SQLite file.
void MakeGarbage(const std::string& path) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
    WriteAll(path, bytes);
}

// A valid SQLite file without a kv table. The DELETE journal mode keeps the content in the main
// file, so comparing that one file's bytes later covers all of it.
void MakeForeignDatabase(const std::string& path) {
    RawDb raw(path);
    raw.Exec("PRAGMA journal_mode=DELETE; CREATE TABLE scores(player TEXT, points INTEGER);"
             "INSERT INTO scores VALUES('x', 1)");
}

// The table name matches but the columns are not key, type and value, so finding a table called kv
// is not enough to accept a file.
void MakeWrongColumns(const std::string& path) {
    RawDb raw(path);
    raw.Exec("PRAGMA journal_mode=DELETE; CREATE TABLE kv(name TEXT PRIMARY KEY, data BLOB)");
}

void MakeCorruptPage(const std::string& path) {
    {
        auto store = KeyValueStore::Open(path);
        for (int i = 0; i < 3000; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
    }  // closing checkpoints the WAL into the main file
    std::string bytes = ReadAll(path);
    // 3000 rows of 40-byte values take well over 100 KB. The check also keeps the writes below in
    // range: they end at byte 8255, and the file has more than 16384.
    ASSERT_GT(bytes.size(), 4u * 4096u) << "expected several pages";
    // Page 3 is one of kv's b-tree pages; clobber its header.
    for (std::size_t i = 2 * 4096; i < 2 * 4096 + 64; ++i) bytes[i] = '\xFF';
    WriteAll(path, bytes);
}

TEST(KeyValueStoreDamage, DamagedFileIsSetAsideAndAFreshStoreStarts) {
    const DamageCase cases[] = {
        {"garbage bytes", MakeGarbage},
        {"another program's database", MakeForeignDatabase},
        {"kv table with other columns", MakeWrongColumns},
        {"corrupt b-tree page", MakeCorruptPage},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        const std::string path = folder.File("prefs.db");
        c.make(path);
        // Read before Open, which moves the file away; the copy set aside must match these bytes
        // exactly.
        const std::string original = ReadAll(path);
        ASSERT_FALSE(original.empty());
        {
            ScopedLogCapture log;
            auto store = KeyValueStore::Open(path);
            ASSERT_EQ(log.Entries().size(), 1u);
            const LogEntry& line = log.Entries()[0];
            EXPECT_EQ(line.severity, LogSeverity::Error);
            // The trailing space makes this match the path itself; without it the longer name
            // ending in .damaged-1 would satisfy the check too.
            EXPECT_NE(line.message.find(path + " "), std::string::npos) << line.message;
            EXPECT_NE(line.message.find(path + ".damaged-1"), std::string::npos) << line.message;
            EXPECT_TRUE(store->IsPersistent());
            EXPECT_TRUE(store->Keys().empty());
            store->SetInt("fresh", 1);
        }
        EXPECT_EQ(ReadAll(path + ".damaged-1"), original);
        ScopedLogCapture log;
        // The replacement must be a normal store: "fresh", written by the destructor, loads and
        // the second Open logs nothing.
        EXPECT_EQ(KeyValueStore::Open(path)->GetInt("fresh"), 1);
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST(KeyValueStoreDamage, SetAsideNeverOverwritesAnEarlierDamagedFile) {
    TempFolder folder;
    const std::string path = folder.File("prefs.db");
    WriteAll(path + ".damaged-1", "first");
    MakeGarbage(path);
    ScopedLogCapture log;
    KeyValueStore::Open(path);
    EXPECT_EQ(ReadAll(path + ".damaged-1"), "first");
    // ReadAll gives an empty string for a file it cannot open, so non-empty content shows that the
    // next free number was used.
    EXPECT_FALSE(ReadAll(path + ".damaged-2").empty());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].message.find(path + ".damaged-2"), std::string::npos);
}

TEST(KeyValueStoreDamage, UnreadableRowsAreDroppedWithOneWarning) {
    TempFolder folder;
    const std::string path = folder.File("prefs.db");
    {
        RawDb raw(path);
        // The value column has no declared type, so SQLite keeps each value as given. Only 'good'
        // fits its type: 'five' is text, 5000000000 exceeds INT_MAX (2147483647), 9 is no known
        // type and NULL is no float. That makes the 4 in the warning.
        raw.Exec("CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER, value);"
                 "INSERT INTO kv VALUES('good', 1, 5);"
                 "INSERT INTO kv VALUES('text as int', 1, 'five');"
                 "INSERT INTO kv VALUES('beyond int', 1, 5000000000);"
                 "INSERT INTO kv VALUES('unknown type', 9, 1);"
                 "INSERT INTO kv VALUES('null float', 2, NULL)");
    }
    {
        ScopedLogCapture log;
        auto store = KeyValueStore::Open(path);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Warning);
        EXPECT_NE(log.Entries()[0].message.find("dropped 4"), std::string::npos) << log.Entries()[0].message;
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"good"}));
        EXPECT_EQ(store->GetInt("good"), 5);
        EXPECT_TRUE(store->Save());
    }
    RawDb raw(path);
    // The dropped rows must be gone from the file as well, not just from the session's view.
    EXPECT_EQ(raw.QueryInt("SELECT COUNT(*) FROM kv"), 1);
}

TEST(KeyValueStoreFallback, UnwritablePlaceWorksInMemoryAndSavesOnceItIsWritable) {
    struct Case {
        const char* label;
        const char* file;
        const char* obstacle;
    };
    // Both fail for root too, unlike permission bits.
    const Case cases[] = {
        {"a regular file where the folder should be", "blocker/data/prefs.db", "blocker"},
        {"a folder where the file should be", "folder", "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        WriteAll(folder.File("blocker"), "a file");
        // The inner folder makes "folder" non-empty, so the check further down can tell that the
        // store did not clear it to make room for its file.
        std::filesystem::create_directories(folder.File("folder/inside"));
        const std::string path = folder.File(c.file);
        ScopedLogCapture log;
        auto store = KeyValueStore::Open(path);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Error);
        EXPECT_NE(log.Entries()[0].message.find(path), std::string::npos) << log.Entries()[0].message;
        EXPECT_FALSE(store->IsPersistent());
        store->SetInt("level", 3);
        EXPECT_EQ(store->GetInt("level"), 3);
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(store->HasFailedSave());
        store->RetryFailedSave(KeyValueStore::kFirstRetrySeconds);
        EXPECT_EQ(log.Entries().size(), 2u);  // the first failed Save says so; its retries stay quiet
        EXPECT_EQ(ReadAll(folder.File("blocker")), "a file");
        EXPECT_TRUE(std::filesystem::is_directory(folder.File("folder/inside")));

        std::filesystem::remove_all(folder.File(c.obstacle));
        // Retry times are counted from a common start and the wait doubles: the first retry was
        // due at 1 unit, the next one 2 units later, at 3. Calling with a smaller time would not
        // try yet. In the blocker case this retry also needs the folders above the file to be
        // created.
        store->RetryFailedSave(KeyValueStore::kFirstRetrySeconds + 2 * KeyValueStore::kFirstRetrySeconds);
        EXPECT_FALSE(store->HasFailedSave());
        EXPECT_TRUE(store->IsPersistent());
        store.reset();
        EXPECT_EQ(KeyValueStore::Open(path)->GetInt("level"), 0 + 3);
    }
}

}  // namespace
}  // namespace mivo
