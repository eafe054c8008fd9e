/*
 * Exercises a key-value preference store kept in an SQLite file: committing changes, reading them
 * back, sharing the file between connections, and opening files that are foreign, corrupt or
 * unusable. Changes go in through Commit and are checked with Read or ReadAll. Several tests also
 * open the same file with a raw SQLite handle, to look at what the store wrote or to spoil it. A
 * spoiling test works while no store is open and then constructs a new one, because recovery
 * happens on opening. Counted log messages show which recovery path was taken.
 */
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace {

using engine::PrefEntry;
using engine::PrefsStore;
using engine::PrefValue;

// Choosing the alternative by index fixes the stored type: 0 is int, 1 is float, 2 is string.
// Comparisons with these helpers therefore check the type as well as the value.
PrefValue Int(int v) {
    return PrefValue(std::in_place_index<0>, v);
}
PrefValue Float(float v) {
    return PrefValue(std::in_place_index<1>, v);
}
PrefValue Str(std::string v) {
    return PrefValue(std::in_place_index<2>, std::move(v));
}

class PrefsStoreTest : public coretest::EngineFixture {
protected:
    coretest::TempDir dir_;
    // Must stay declared after dir_, since members are initialised in declaration order and this
    // path is built from it.
    std::string file_ = dir_ / "prefs.sqlite";
};

TEST_F(PrefsStoreTest, InMemoryCommitAndRead) {
    PrefsStore store("");
    EXPECT_FALSE(store.persistent());
    // Keys go in as b, a, c and come back as a, b, c, so index 2 below is the float stored under
    // "c".
    auto rows = store.Commit(false, {{"b", Int(2)}, {"a", Str("x")}, {"c", Float(0.5f)}});
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].key, "a");  // sorted by key
    EXPECT_EQ((*rows)[2].type(), engine::PrefType::Float);
    EXPECT_EQ(store.Read("b"), Int(2));
    EXPECT_FALSE(store.Read("zz"));
}

TEST_F(PrefsStoreTest, CommitAppliesDeletesAndClear) {
    PrefsStore store(file_);
    ASSERT_TRUE(store.persistent());
    ASSERT_TRUE(store.Commit(false, {{"a", Int(1)}, {"b", Int(2)}}));
    // An empty optional deletes its key, and a plain value replaces the old one even when the type
    // changes, here from int to text.
    ASSERT_TRUE(store.Commit(false, {{"a", std::nullopt}, {"b", Str("now text")}}));
    EXPECT_FALSE(store.Read("a"));
    EXPECT_EQ(store.Read("b"), Str("now text"));
    // With true, the old contents are cleared before the new changes are applied: "b" disappears
    // while "c" from the same commit remains.
    auto rows = store.Commit(true, {{"c", Int(3)}});
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0].key, "c");
}

TEST_F(PrefsStoreTest, CommittedValuesSurviveReopening) {
    {
        // The inner scope closes this store before the next one opens, so the values read later
        // must come from the file.
        PrefsStore store(file_);
        ASSERT_TRUE(
            store.Commit(false, {{"int", Int(-7)}, {"float", Float(0.1f)}, {"text", Str("tab\there")}}));
    }
    PrefsStore again(file_);
    EXPECT_EQ(again.Read("int"), Int(-7));
    // 0.1f has no exact binary form, so this equality holds only if the float comes back without
    // any rounding.
    EXPECT_EQ(again.Read("float"), Float(0.1f));
    EXPECT_EQ(again.Read("text"), Str("tab\there"));
}

TEST_F(PrefsStoreTest, TwoConnectionsShareTheFile) {
    PrefsStore first(file_);
    PrefsStore second(file_, 500);
    ASSERT_TRUE(first.Commit(false, {{"from first", Int(1)}}));
    // The second store sees the commit without being reopened, so its reads cannot rest on a copy
    // taken at opening.
    EXPECT_EQ(second.Read("from first"), Int(1));
    const auto start = std::chrono::steady_clock::now();
    // The first store is still open. If it kept a lock after its own commit, this write would
    // stall or fail.
    ASSERT_TRUE(second.Commit(false, {{"from second", Int(2)}}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
    EXPECT_EQ(first.Read("from second"), Int(2));
    auto all = first.ReadAll();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 2u);
}

TEST_F(PrefsStoreTest, UsesWalMode) {
    PrefsStore store(file_);
    ASSERT_TRUE(store.Commit(false, {{"k", Int(1)}}));
    // WAL mode is recorded in the database file itself, so an independent connection reports what
    // the store has set.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The returned text belongs to the statement and is valid only until it is finalized, so the
    // comparison comes first.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(PrefsStoreTest, RowsWhoseTypeDisagreeAreSkipped) {
    { PrefsStore store(file_); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    // The store was opened once just to create its table. Each row holds key, type name and value:
    // 'bad' claims int but holds text, 'weird' names a type the store does not have, and only
    // 'good' is consistent.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('bad', 'int', 'abc');"
                           "INSERT INTO prefs VALUES('weird', 'blob', 1);"
                           "INSERT INTO prefs VALUES('good', 'int', 5);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    PrefsStore store(file_);
    auto rows = store.ReadAll();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0].key, "good");
    // One message for each of the two skipped rows. A bad row costs only itself and does not
    // condemn the file.
    EXPECT_EQ(engine::Log::CountContaining("ignored key"), 2u);
}

TEST_F(PrefsStoreTest, ForeignDatabaseIsMovedAside) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    // The table has the expected name but only two columns, so the store has to judge the file by
    // more than the table name.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('a','b');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    PrefsStore store(file_);
    // Still persistent: a new file takes the place of the old one, rather than the store falling
    // back to memory.
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(engine::Log::CountContaining("is damaged"), 1u);
    auto rows = store.ReadAll();
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->empty());
    EXPECT_TRUE(store.Commit(false, {{"fresh", Int(1)}}));
}

TEST_F(PrefsStoreTest, WrongSchemaOfOurOwnFileIsMovedAside) {
    { PrefsStore store(file_); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    // Unlike the foreign database, this file was created by the store itself and only its table
    // was swapped, so recognising the file is not enough and the columns matter too.
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE prefs; CREATE TABLE prefs(key TEXT, other TEXT);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    PrefsStore store(file_);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(engine::Log::CountContaining("is damaged"), 1u);
    EXPECT_TRUE(store.Commit(false, {{"fresh", Int(1)}}));
}

TEST_F(PrefsStoreTest, CorruptPagesAreMovedAside) {
    {
        PrefsStore store(file_);
        std::vector<PrefsStore::Change> many;
        // 2000 values of 50 characters make at least 100,000 bytes, enough to spread over many
        // pages. Closing the store then folds the write-ahead log into the main file, where the
        // damage is done.
        for (int i = 0; i < 2000; ++i) many.push_back({"key" + std::to_string(i), Str(std::string(50, 'v'))});
        ASSERT_TRUE(store.Commit(false, many));
    }
    // The junk covers bytes 8192 to 16383, so the file must be longer than that for it to
    // overwrite existing data.
    ASSERT_GT(std::filesystem::file_size(file_), 16384u);
    {
        // Opening with both in and out keeps the existing contents; out alone would truncate the
        // file.
        std::fstream f(file_, std::ios::in | std::ios::out | std::ios::binary);
        // Leaves the start of the file, with its SQLite header, intact, so the damage shows only
        // when later pages are examined.
        f.seekp(4096 * 2);
        const std::string junk(4096 * 2, '\xA5');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    PrefsStore store(file_);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(engine::Log::CountContaining("is damaged"), 1u);
    EXPECT_TRUE(store.Commit(false, {{"fresh", Int(1)}}));
}

TEST_F(PrefsStoreTest, UnusablePathFallsBackToMemory) {
    std::filesystem::create_directory(file_);  // a folder where the file should be
    PrefsStore store(file_);
    // The purely in-memory store is not persistent either, but its commits succeed. Here a file
    // was asked for, so they have to fail.
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(engine::Log::CountContaining("cannot use the preference store"), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(file_));  // not moved aside: it is not damage
    // Commits that cannot reach the file say so instead of pretending to be saved.
    EXPECT_FALSE(store.writable());
    EXPECT_FALSE(store.Commit(false, {{"k", Int(1)}}));
}

TEST(PrefsStoreNames, TypeNames) {
    EXPECT_STREQ(engine::PrefTypeName(engine::PrefType::Int), "int");
    EXPECT_EQ(engine::ParsePrefType("float"), engine::PrefType::Float);
    // Only the store's own type names are accepted; anything else gives an empty result.
    EXPECT_FALSE(engine::ParsePrefType("double"));
    // The nearest float to 0.1 is about 0.1000000015, and the text must not show those extra
    // digits.
    EXPECT_EQ(engine::PrefValueText(Float(0.1f)), "0.1");
    EXPECT_EQ(engine::PrefValueText(Int(-3)), "-3");
    EXPECT_EQ(engine::PrefValueText(Str("s")), "s");
}

}  // namespace
