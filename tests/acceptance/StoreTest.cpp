// The player's store through the real binaries: one game per folder, kills at every commit.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using test::Bin;
using test::Shell;

namespace {

// Tests start the game and the author tool as separate processes that meet only in a data folder.
// Data(i) gives each number its own folder, so games can run side by side without sharing a store.
// Game() fixes the seed, so runs with the same arguments are comparable.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp = std::make_unique<test::TempDir>("confetto-store");
        dir = tmp->path();
    }
    void TearDown() override { tmp.reset(); }
    std::string Data(int i = 0) const { return (dir / ("data" + std::to_string(i))).string(); }
    static std::string Game(const std::string& data, const std::string& args) {
        return Bin("confetto") + " --no-render --seed 1 --data-dir '" + data + "' " + args;
    }
    static std::string Author(const std::string& data, const std::string& args) {
        return Bin("confetto-author") + " --data-dir '" + data + "' " + args;
    }
    static std::map<std::string, std::string> Dump(const std::string& data) {
        const auto r = Shell(Author(data, "prefs dump"));
        EXPECT_EQ(r.code, 0) << r.out;
        return Parse(r.out);
    }
    /// "key\ttype\tvalue" lines to key -> "type value".
    static std::map<std::string, std::string> Parse(const std::string& text) {
        std::map<std::string, std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            const auto tab = line.find('\t');
            // Lines without a tab are skipped, so the same parser reads the tool's dump and a
            // section of a killed game's log, marker lines included. Only the first tab splits:
            // _coins, int, 700 becomes _coins -> "int\t700".
            if (tab == std::string::npos) continue;
            out[line.substr(0, tab)] = line.substr(tab + 1);
        }
        return out;
    }
    static int IntOf(const std::map<std::string, std::string>& dump, const std::string& key) {
        const auto it = dump.find(key);
        // A key that was not stored yet counts as 0, which lets an early commit be checked like a
        // later one.
        if (it == dump.end()) return 0;
        EXPECT_EQ(it->second.rfind("int\t", 0), 0u) << key << ": " << it->second;
        // Skips the 4 characters of "int\t", so "int\t30" gives 30.
        return std::stoi(it->second.substr(4));
    }
    std::unique_ptr<test::TempDir> tmp;
    fs::path dir;
};

TEST_F(StoreTest, ASecondGameOnTheSameFolderIsRefusedAndTheFirstStoresAllItsLevels) {
    const std::string data = Data();
    ASSERT_EQ(Shell(Author(data, "prefs set _absoluteLevelIndex 10 --type int")).code, 0);
    const std::string report = (dir / "first.json").string();
    // Runs on its own thread, because the second game has to be started while this one is still
    // playing.
    auto first = std::async(std::launch::async, [&] {
        return Shell(Game(data, "--autoplay --levels 20 --report '" + report + "'"));
    });
    // The first game holds the folder once its lock file names it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string holder;
    while (holder.empty() && std::chrono::steady_clock::now() < deadline) {
        // While the file is missing or empty, the read leaves holder empty and the loop tries
        // again after 10 ms. After 20 seconds it gives up, and the assertion below fails instead
        // of hanging.
        std::ifstream(fs::path(data) / "confetto.lock") >> holder;
        if (holder.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(holder.empty());
    // Refusal is exit code 3 with a message that names the process read from the lock file, so the
    // test knows which game it was refused for.
    const auto second = Shell(Game(data, "--autoplay --levels 20"));
    EXPECT_EQ(second.code, 3) << second.out;
    EXPECT_NE(second.out.find("is in use by another running game (process " + holder + ")"),
              std::string::npos)
        << second.out;
    // Waits for the first game to end. The report and the store are read only after this, when
    // both are final.
    const auto firstRun = first.get();
    ASSERT_EQ(firstRun.code, 0) << firstRun.out;
    // Bonus levels count among the bot's levels but do not move the level number.
    std::ifstream in(report);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int bonus = 0;
    for (auto at = text.find("\"bonus\""); at != std::string::npos; at = text.find("\"bonus\"", at + 1))
        ++bonus;
    // The index started at 10 and 20 levels were played: with 2 bonus levels in the report it must
    // be 28. A smaller number would mean that the first game lost levels while the second was
    // being refused.
    EXPECT_EQ(IntOf(Dump(data), "_absoluteLevelIndex"), 30 - bonus);
    // The tool works beside a game, and a game starts again once the first has gone.
    EXPECT_EQ(Shell(Game(data, "--frames 5")).code, 0);
}

TEST_F(StoreTest, AKillAtEveryCommitOfAFourLevelRunTearsAndLosesNothing) {
    // The opening levels come in a fixed order: a level position that does not go with the
    // number of levels played is a torn advance.
    const std::map<int, int> opening{{0, 0}, {1, 2}, {2, 1}, {3, 3}};
    int killed = 0;
    bool finished = false;
    // Run n is told to die after its commit n. Four runs go in parallel, 1 to 4, then 5 to 8, and
    // so on, until one outlives its number because the run has fewer commits than that. The limit
    // of 200 ends the loop if this does not happen.
    for (int first = 1; !finished && first < 200; first += 4) {
        std::vector<std::future<test::ShellResult>> runs;
        for (int n = first; n < first + 4; ++n)
            runs.push_back(std::async(std::launch::async, [this, n] {
                return Shell("CONFETTO_KILL_AFTER_COMMIT=" + std::to_string(n) + " " +
                             Game(Data(n), "--autoplay --levels 4"));
            }));
        for (int n = first; n < first + 4; ++n) {
            const auto r = runs[static_cast<std::size_t>(n - first)].get();
            if (r.code != 137 && r.code != -1) {  // not killed (the shell says 128+9): fewer commits
                ASSERT_EQ(r.code, 0) << r.out;
                // Only the outer loop looks at this flag, so the remaining runs of the batch are
                // still collected and checked.
                finished = true;
                continue;
            }
            ++killed;
            // Before it dies, the game prints between these markers what it has committed. That is
            // the reference for the store on disk; without both markers there is nothing to
            // compare.
            const auto begin = r.out.find("-- committed --\n");
            const auto end = r.out.find("-- end --\n");
            ASSERT_TRUE(begin != std::string::npos && end != std::string::npos) << r.out;
            const auto committed = Parse(r.out.substr(begin, end - begin));
            // The main file alone holds the commit: the WAL may be lost with the kill.
            fs::remove(Data(n) + "/prefs.sqlite-wal");
            // Must follow the removal of the WAL, so that the tool sees the main database file
            // alone.
            const auto stored = Dump(Data(n));
            EXPECT_EQ(stored, committed) << "kill after commit " << n;
            const int absolute = IntOf(stored, "_absoluteLevelIndex");
            const int position = IntOf(stored, "_levelIndex");
            // Positions are known for 0 to 3 levels played. A later count, such as 4 after the
            // last level, is left out, and at() would throw for it.
            if (opening.count(absolute)) {
                EXPECT_EQ(position, opening.at(absolute)) << "commit " << n;
            }
            // These two relations hold between values of one commit: no more levels since the
            // mystery box than levels played, and a last level not behind the current position. A
            // half-written advance could break them even where the opening table does not apply.
            EXPECT_LE(IntOf(stored, "_levelsAfterMysteryBox"), absolute) << "commit " << n;
            EXPECT_GE(IntOf(stored, "_lastLevelIndex"), position) << "commit " << n;
        }
    }
    EXPECT_TRUE(finished);
    EXPECT_GE(killed, 4) << "a four-level run commits at least once per level";
}

TEST_F(StoreTest, ReadCommandsNeverChangeADamagedStore) {
    const std::string data = Data();
    fs::create_directories(data);
    const std::string garbage(5000, 'g');
    std::ofstream(data + "/prefs.sqlite", std::ios::binary) << garbage;
    // All three commands only read, so they must report the damage and leave the file where it is,
    // unlike a game start, which moves it aside.
    for (const char* command : {"prefs dump", "prefs get _levelIndex", "show-progress"}) {
        const auto r = Shell(Author(data, command));
        EXPECT_NE(r.code, 0) << command << "\n" << r.out;
        EXPECT_NE(r.out.find("is damaged"), std::string::npos) << command << "\n" << r.out;
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(data)) {
        ++files;
        // No other file may appear, neither a journal nor a renamed copy. Together with the byte
        // comparison below, this shows that the folder is unchanged.
        EXPECT_EQ(entry.path().filename(), "prefs.sqlite");
    }
    EXPECT_EQ(files, 1);
    std::ifstream in(data + "/prefs.sqlite", std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, garbage);
}

/// Runs `body` on a data folder on a small tmpfs (root only); false when none can be mounted.
bool OnSmallDisk(const std::string& folder, const std::function<void()>& body) {
    fs::create_directories(folder);
    // The folder has to exist before it can serve as a mount point. For a user other than root the
    // mount is not even tried.
    if (geteuid() != 0 || Shell("mount -t tmpfs -o size=512k tmpfs '" + folder + "'").code != 0) return false;
    // A failed ASSERT inside body returns from the lambda only, so the unmount still runs. With -l
    // it detaches the folder even if something still holds it open.
    body();
    Shell("umount -l '" + folder + "'");
    return true;
}

TEST_F(StoreTest, AStoreThatCannotBeSavedEndsTheRunWithAnError) {
    const std::string data = Data();
    // Exit code 4 together with the message marks a run whose progress was not stored; "why" tells
    // the causes apart in a failure.
    auto expectUnsavedExit = [&](const char* why) {
        const auto r = Shell(Game(data, "--autoplay --levels 1"));
        EXPECT_EQ(r.code, 4) << why << "\n" << r.out;
        EXPECT_NE(r.out.find("could not be saved"), std::string::npos) << why << "\n" << r.out;
    };
    const bool mounted = OnSmallDisk(data, [&] {
        // The store is created while there is still room, so the next run fails at saving and not
        // at making its files.
        ASSERT_EQ(Shell(Game(data, "--frames 2")).code, 0);
        // 600k is more than the 512k disk holds, so head stops with an error once no space is
        // left. Its exit code is therefore ignored.
        Shell("head -c 600k /dev/zero > '" + data + "/filler'");  // the disk is full for good
        expectUnsavedExit("full disk");
        fs::remove(data + "/filler");
        // The filler is removed first, so the read-only mount is the only cause left. Unlike
        // permission bits, it stops root as well.
        ASSERT_EQ(Shell("mount -o remount,ro '" + data + "'").code, 0);
        expectUnsavedExit("read-only folder");
    });
    if (mounted) return;
    if (geteuid() == 0) GTEST_SKIP() << "cannot mount a tmpfs, and as root permissions do not stop writes";
    ASSERT_EQ(Shell(Game(data, "--frames 2")).code, 0);
    fs::permissions(data + "/prefs.sqlite", fs::perms::owner_read);
    // Without write permission on the folder, SQLite cannot create its journal files beside the
    // database, whose own write permission is gone too.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    expectUnsavedExit("read-only folder");
    // Gives the folder its permissions back, so the temporary folder can be deleted after the
    // test.
    fs::permissions(data, fs::perms::owner_all);
}

}  // namespace
