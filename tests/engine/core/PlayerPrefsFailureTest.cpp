// The store when the disk is against us: locked by another writer, full, read-only, damaged.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/PrefsStore.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace {

using engine::Engine;
using engine::Log;
using engine::PlayerPrefs;
using Clock = std::chrono::steady_clock;

// Alternative 0 of the value holds an int; choosing it by index leaves nothing to implicit
// conversion.
engine::PrefValue Int(int v) {
    return engine::PrefValue(std::in_place_index<0>, v);
}

/// A raw connection holding the write lock of the store, as another writer would.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const std::string& file) {
        sqlite3_open(file.c_str(), &db_);
        // BEGIN IMMEDIATE takes the write lock at once, whereas a plain BEGIN would wait for the
        // first write. If the lock is not obtained, ok() stays false.
        ok_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLockHolder() { Release(); }
    void Release() {
        // Tests release early and the destructor calls this again; the null pointer makes the
        // second call do nothing.
        if (db_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
        }
        db_ = nullptr;
    }
    bool ok() const { return ok_; }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

/// A small tmpfs at a fresh folder (root only), unmounted afterwards.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& dir, const char* size) : dir_(dir) {
        // Made whether or not the mount succeeds, so the tests can still use the folder. A failure
        // throws nothing: it leaves `mounted_` false with the reason in `why_`, and the test
        // decides whether to skip.
        std::filesystem::create_directories(dir);
        if (geteuid() != 0) {
            why_ = "mounting a small tmpfs needs root";
            return;
        }
        const std::string cmd =
            "mount -t tmpfs -o size=" + std::string(size) + " tmpfs '" + dir + "' 2>/dev/null";
        if (std::system(cmd.c_str()) != 0) {
            why_ = "cannot mount a tmpfs here";
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        // A lazy unmount detaches the folder even if something still has a file open on it.
        if (mounted_) std::system(("umount -l '" + dir_ + "'").c_str());
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    /// Fills the disk to the last byte.
    void Fill() {
        std::ofstream f(dir_ + "/filler", std::ios::binary);
        std::string block(4096, 'x');
        // Writes whole blocks until one fails. What is left may be smaller than a block, so single
        // bytes then go into a second file.
        while (f.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
        f.close();
        std::ofstream tail(dir_ + "/filler-tail", std::ios::binary);
        while (tail.put('x')) {
        }
    }
    void Free() {
        std::filesystem::remove(dir_ + "/filler");
        std::filesystem::remove(dir_ + "/filler-tail");
    }
    // Changes the mount in place, for example to "ro", so the files on it stay.
    bool Remount(const char* mode) {
        return std::system(("mount -o remount," + std::string(mode) + " '" + dir_ + "'").c_str()) == 0;
    }

private:
    std::string dir_;
    std::string why_;
    bool mounted_ = false;
};

// No engine is made here, because tests need to open, close and reopen the store at moments of
// their own.
class PlayerPrefsFailureTest : public ::testing::Test {
protected:
    // Must stay first: the two paths below are built from it, and members are initialised in order
    // of declaration.
    coretest::TempDir dir_;
    std::string dataDir_ = dir_ / "data";
    std::string file_ = dataDir_ + "/prefs.sqlite";
};

TEST_F(PlayerPrefsFailureTest, ALockedStoreCostsNoFrameAndItsChangesLandOnceFree) {
    Engine e(coretest::WithDataDir(dataDir_));
    PlayerPrefs::SetInt("before", 1);
    // Saving before the lock is taken makes sure the store exists and works, so later failures
    // come from the lock alone.
    ASSERT_TRUE(PlayerPrefs::Save());
    WriteLockHolder other(file_);
    ASSERT_TRUE(other.ok());

    auto slowest = Clock::duration::zero();
    for (int level = 0; level < 3; ++level) {
        const auto start = Clock::now();
        {
            // The batch ends at the inner brace, before the Save below. Inside a batch Save would
            // be put off and return true.
            PlayerPrefs::Batch advance;
            PlayerPrefs::AddInt("_absoluteLevelIndex", 1);
            PlayerPrefs::SetInt("_levelIndex", level);
        }
        EXPECT_FALSE(PlayerPrefs::Save());
        e.StepFrames(5);  // each frame retries
        slowest = std::max(slowest, Clock::now() - start);
    }
    // The store used to wait out a 5 s busy timeout; a bound far below that and far above a
    // loaded machine's scheduling noise tells the two apart without timing the frame itself.
    EXPECT_LT(slowest, std::chrono::seconds(1)) << "a save must not wait for the lock";
    // Three additions of 1 to a missing key make 3, though none has reached the file yet.
    EXPECT_EQ(PlayerPrefs::GetInt("_absoluteLevelIndex"), 3) << "the game reads its own changes";
    // The two changes are the two keys. Later rounds alter the same keys and fail again without a
    // new line.
    EXPECT_EQ(Log::CountContaining("keeping 2 changes and retrying"), 1u) << "one line per failing streak";
    EXPECT_GT(PlayerPrefs::UnsavedCount(), 0);

    other.Release();
    // One frame is enough, since the retry runs as part of it; no further Save is called.
    e.StepFrames(1);
    EXPECT_EQ(PlayerPrefs::UnsavedCount(), 0);
    EXPECT_TRUE(Log::Contains("saved the kept changes"));
    // A separate connection reads the file itself, not the engine's view of it.
    engine::PrefsStore reader(file_);
    EXPECT_EQ(reader.Read("_absoluteLevelIndex"), Int(3));
    EXPECT_EQ(reader.Read("_levelIndex"), Int(2));
}

TEST_F(PlayerPrefsFailureTest, QuittingWithUnsavedChangesSaysSoOnce) {
    // Held by pointer so that the engine can be ended while the other writer still has the lock.
    auto e = std::make_unique<Engine>(coretest::WithDataDir(dataDir_));
    PlayerPrefs::SetInt("kept", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    WriteLockHolder other(file_);
    PlayerPrefs::SetInt("lost", 2);
    EXPECT_FALSE(PlayerPrefs::Save());
    // Flush makes a last attempt, fails on the lock and logs the loss.
    EXPECT_FALSE(PlayerPrefs::Flush());
    EXPECT_EQ(Log::CountContaining("could not be saved"), 1u);
    // True does not mean the change was stored: "lost" is missing after reopening. It means there
    // is nothing new to report.
    EXPECT_TRUE(PlayerPrefs::Flush()) << "said once: the engine's own last save stays quiet";
    EXPECT_EQ(Log::CountContaining("could not be saved"), 1u);
    // The engine goes before the lock does, so its closing save cannot succeed either.
    e.reset();
    other.Release();
    Engine again(coretest::WithDataDir(dataDir_));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

TEST_F(PlayerPrefsFailureTest, AFullDiskLosesNothingOnceSpaceReturns) {
    SmallDisk disk(dataDir_, "256k");
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    Engine e(coretest::WithDataDir(dataDir_));
    PlayerPrefs::SetInt("before", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Filled after the store was opened and saved once, so the failure comes from writing, not
    // from opening.
    disk.Fill();
    // The strings come to 20 × 8192 = 163,840 bytes: below the 256k of the disk, but more than a
    // full one can take.
    for (int i = 0; i < 20; ++i)
        PlayerPrefs::SetString("big" + std::to_string(i), std::string(8192, 'a' + i % 26));
    EXPECT_FALSE(PlayerPrefs::Save());
    e.StepFrames(3);
    EXPECT_GT(PlayerPrefs::UnsavedCount(), 0);
    disk.Free();
    e.StepFrames(1);
    EXPECT_EQ(PlayerPrefs::UnsavedCount(), 0);
    EXPECT_TRUE(PlayerPrefs::Flush());
    engine::PrefsStore reader(file_);
    EXPECT_EQ(reader.Read("before"), Int(1));
    // Alternative 2 holds a string. The last loop index is 19, so its text is made of 'a' + 19 =
    // 't'.
    EXPECT_EQ(reader.Read("big19"), engine::PrefValue(std::in_place_index<2>, std::string(8192, 'a' + 19)));
}

TEST_F(PlayerPrefsFailureTest, AReadOnlyFolderShowsTheProgressAndWarnsOnce) {
    SmallDisk disk(dataDir_, "1m");  // as root only a read-only mount stops writes
    {
        // This engine is closed before the folder becomes read-only, so the file is complete by
        // then.
        Engine e(coretest::WithDataDir(dataDir_));
        PlayerPrefs::SetInt("_absoluteLevelIndex", 10);
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    // Root uses the read-only mount. Other users rely on permission bits, which do not stop root,
    // so root without a mount has to skip.
    if (disk.mounted()) {
        ASSERT_TRUE(disk.Remount("ro"));
    } else if (geteuid() != 0) {
        chmod(file_.c_str(), 0444);
        // The folder is closed too, because SQLite creates journal files beside the database.
        chmod(dataDir_.c_str(), 0555);
    } else {
        GTEST_SKIP() << disk.why() << ", and as root permissions do not stop writes";
    }
    {
        Engine e(coretest::WithDataDir(dataDir_));
        // The file can be opened and read, so the store counts as persistent although nothing can
        // be written to it.
        EXPECT_TRUE(PlayerPrefs::IsPersistent());
        EXPECT_FALSE(PlayerPrefs::IsWritable());
        EXPECT_EQ(PlayerPrefs::GetInt("_absoluteLevelIndex"), 10);
        EXPECT_EQ(Log::CountContaining("nothing will be saved"), 1u);
        PlayerPrefs::SetInt("_absoluteLevelIndex", 11);
        EXPECT_FALSE(PlayerPrefs::Save());
        // The new value is visible for this run; the file keeps 10, as the reader confirms at the
        // end.
        EXPECT_EQ(PlayerPrefs::GetInt("_absoluteLevelIndex"), 11);
        EXPECT_FALSE(PlayerPrefs::Flush());
    }
    // Write access comes back before the store is read again, and so that the temporary folder can
    // be removed.
    if (disk.mounted()) {
        disk.Remount("rw");
    } else {
        chmod(dataDir_.c_str(), 0755);
        chmod(file_.c_str(), 0644);
    }
    engine::PrefsStore reader(file_);
    EXPECT_EQ(reader.Read("_absoluteLevelIndex"), Int(10));
}

TEST_F(PlayerPrefsFailureTest, ADamagedStoreComesBackFromTheLastGoodCopy) {
    {
        Engine e(coretest::WithDataDir(dataDir_));
        PlayerPrefs::SetInt("_absoluteLevelIndex", 42);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::OnBackground();  // refreshes the copy
        ASSERT_TRUE(std::filesystem::exists(file_ + ".bak"));
        // Set after the copy was refreshed and not saved by hand; it gets stored when the engine
        // closes.
        PlayerPrefs::SetInt("later", 1);
    }
    {
        // Truncates the file and fills it with plain text, so it no longer starts with an SQLite
        // header.
        std::ofstream f(file_, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 500; ++i) f << "not a database ";
    }
    // Removes any leftover log, so the contents can come back only from the copy. A missing file
    // is no error here.
    std::filesystem::remove(file_ + "-wal");
    Log::Clear();
    Engine e(coretest::WithDataDir(dataDir_));
    EXPECT_EQ(Log::CountContaining("restored the last good copy"), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("_absoluteLevelIndex"), 42);
    EXPECT_EQ(PlayerPrefs::GetInt("later"), 1) << "the copy made at quit holds the last save";
    EXPECT_TRUE(PlayerPrefs::IsWritable());
}

TEST_F(PlayerPrefsFailureTest, TheMainFileAloneHoldsEverySave) {
    {
        Engine e(coretest::WithDataDir(dataDir_));
        for (int i = 0; i < 50; ++i) {
            PlayerPrefs::SetInt("k" + std::to_string(i), i);
            // Saves after each key, so the copy below is taken after 50 separate commits with the
            // engine still open.
            ASSERT_TRUE(PlayerPrefs::Save());
        }
        // Copied while the game runs, without its WAL: as a backup tool would.
        std::filesystem::create_directories(dir_ / "copy");
        std::filesystem::copy_file(file_, dir_ / "copy/prefs.sqlite");
    }
    Engine e(coretest::WithDataDir(dir_ / "copy"));
    // The default of -1 tells a missing key from a stored one. k49 belongs to the last save, the
    // one most likely to be missing if commits stayed in the WAL.
    EXPECT_EQ(PlayerPrefs::GetInt("k49", -1), 49);
}

TEST_F(PlayerPrefsFailureTest, AWrongTypedValueIsLoggedOnceAndKeptAsStored) {
    {
        Engine e(coretest::WithDataDir(dataDir_));
        PlayerPrefs::SetString("_absoluteLevelIndex", "10");
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    Engine e(coretest::WithDataDir(dataDir_));
    // Asked twice on purpose: both calls give the default, but just one line is logged.
    EXPECT_EQ(PlayerPrefs::GetInt("_absoluteLevelIndex", 0), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("_absoluteLevelIndex", 0), 0);
    EXPECT_EQ(Log::CountContaining("'_absoluteLevelIndex' is stored as string, not as int"), 1u);
    // Saving another key must leave the value of the wrong type as it was, still readable as a
    // string.
    PlayerPrefs::SetInt("other", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetString("_absoluteLevelIndex"), "10");
}

}  // namespace
