/*
 * Exercises the preference store, from plain in-memory use to a file shared between processes.
 * Setters change pending state that getters see at once; Save, the end of the outermost Batch or
 * the engine's shutdown commits it to the file. The in-memory tests use the fixture's engine,
 * while the file tests build engines on a temporary folder and look at committed data through a
 * second PrefsStore connection. The last two tests kill a forked writer between saves and run a
 * command-line tool on a store that is still open.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/PrefsStore.h"
#include "tests/engine/core/CoreTestSupport.h"
#include "tests/support/Missing.h"
#include "tests/support/Process.h"

namespace {

using engine::Engine;
using engine::Log;
using engine::PlayerPrefs;

class PlayerPrefsTest : public coretest::EngineFixture {};

TEST_F(PlayerPrefsTest, SetAndGetEachType) {
    PlayerPrefs::SetInt("coins", 120);
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetString("name", "Candy");
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 120);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Candy");
    EXPECT_TRUE(PlayerPrefs::HasKey("coins"));
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
}

TEST_F(PlayerPrefsTest, DefaultsForMissingKeys) {
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "dflt"), "dflt");
}

TEST_F(PlayerPrefsTest, OtherTypeGivesDefault) {
    PlayerPrefs::SetInt("level", 3);
    // Types are not converted: asking for the int 3 as a float gives the default, not 3.0.
    EXPECT_EQ(PlayerPrefs::GetFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("level", "none"), "none");
    PlayerPrefs::SetString("level", "three");  // a new type replaces the old value
    EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("level"), "three");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    // Saved first, so that the deletion below acts on a stored value and does not merely cancel a
    // pending one.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    ASSERT_TRUE(PlayerPrefs::Save());
    // Checked again after the commit, since a pending deletion and a committed one are separate
    // states.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::DeleteAll();
    // Set after DeleteAll and before the save, so the order counts: "c" survives while "b" goes.
    PlayerPrefs::SetInt("c", 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    ASSERT_TRUE(PlayerPrefs::Save());
    const auto entries = PlayerPrefs::Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "c");
}

TEST_F(PlayerPrefsTest, EntriesAreSortedWithTypes) {
    PlayerPrefs::SetString("z", "last");
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("m", 2.5f);
    // Inserted as z, a, m and returned by key as a, m, z.
    const auto entries = PlayerPrefs::Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].type(), engine::PrefType::Int);
    EXPECT_EQ(entries[1].type(), engine::PrefType::Float);
    EXPECT_EQ(entries[2].type(), engine::PrefType::String);
    EXPECT_EQ(engine::PrefValueText(entries[1].value), "2.5");
}

TEST_F(PlayerPrefsTest, InMemoryByDefault) {
    EXPECT_EQ(PlayerPrefs::StorePath(), "");
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    PlayerPrefs::SetInt("k", 1);
    // Saving without a file still reports success.
    EXPECT_TRUE(PlayerPrefs::Save());
}

TEST(PlayerPrefsStore, EachEngineStartsClean) {
    {
        // The first engine is gone before the second starts, so a value found later could only
        // have leaked between them.
        Engine first;
        PlayerPrefs::SetInt("k", 1);
    }
    Engine second;
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
}

class PlayerPrefsFileTest : public ::testing::Test {
protected:
    coretest::TempDir dir_;
    // Two levels that are not created by the fixture; opening the store has to make them.
    std::string dataDir_ = dir_ / "data/confetto";
    std::string file_ = dataDir_ + "/prefs.sqlite";
};

TEST_F(PlayerPrefsFileTest, ValuesSurviveReopening) {
    {
        Engine e(coretest::WithDataDir(dataDir_));
        EXPECT_TRUE(PlayerPrefs::IsPersistent());
        EXPECT_EQ(PlayerPrefs::StorePath(), file_);
        PlayerPrefs::SetInt("coins", 250);
        PlayerPrefs::SetFloat("music", 0.25f);
        // The escape is one four-byte UTF-8 character; it must come back byte for byte.
        PlayerPrefs::SetString("skin", "unicorn \xF0\x9F\xA6\x84");
        ASSERT_TRUE(PlayerPrefs::Save());
        // No Save follows, so this value reaches the file when the engine shuts down.
        PlayerPrefs::SetInt("unsaved but saved by the engine", 1);
    }
    EXPECT_TRUE(std::filesystem::exists(file_));
    Engine e(coretest::WithDataDir(dataDir_));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 250);
    EXPECT_EQ(PlayerPrefs::GetFloat("music"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("skin"), "unicorn \xF0\x9F\xA6\x84");
    EXPECT_EQ(PlayerPrefs::GetInt("unsaved but saved by the engine"), 1);
}

TEST_F(PlayerPrefsFileTest, WritesReachTheFileOnlyOnSave) {
    Engine e(coretest::WithDataDir(dataDir_));
    PlayerPrefs::SetInt("pending", 1);
    // A second connection sees committed data only, which shows whether a change is still pending.
    engine::PrefsStore other(file_);
    EXPECT_FALSE(other.Read("pending"));
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(other.Read("pending"));
    PlayerPrefs::DeleteKey("pending");
    // Deletions wait for a save just as writes do.
    EXPECT_TRUE(other.Read("pending"));
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(other.Read("pending"));
}

TEST_F(PlayerPrefsFileTest, AnotherConnectionReadsAndWritesWhileOpen) {
    Engine e(coretest::WithDataDir(dataDir_));
    PlayerPrefs::SetInt("game", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("game pending", 2);  // unsaved: must not block anybody

    engine::PrefsStore other(file_, 300);
    EXPECT_EQ(other.Read("game"), engine::PrefValue(std::in_place_index<0>, 1));
    // The time limit shows that the other writer did not have to wait for the game, whose unsaved
    // change holds no lock.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(other.Commit(false, {{"tool", engine::PrefValue(std::in_place_index<2>, "hello")}}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));

    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetString("tool"), "hello");  // seen after the next save
    // The save merges: the pending value is written and the tool's value is picked up, so neither
    // overwrites the other.
    EXPECT_EQ(PlayerPrefs::GetInt("game pending"), 2);
    EXPECT_EQ(other.Read("game pending"), engine::PrefValue(std::in_place_index<0>, 2));
}

TEST_F(PlayerPrefsFileTest, BatchDefersSavesAndCommitsOnceAtTheOutermostEnd) {
    Engine e(coretest::WithDataDir(dataDir_));
    engine::PrefsStore other(file_, 300);
    // Taken as a baseline, so commits made while opening the store do not count.
    const int before = PlayerPrefs::CommitCount();
    {
        PlayerPrefs::Batch outer;
        PlayerPrefs::SetInt("a", 1);
        // Inside a batch Save reports success without writing; the commit waits for the outermost
        // end.
        EXPECT_TRUE(PlayerPrefs::Save());
        {
            PlayerPrefs::Batch inner;
            PlayerPrefs::SetInt("b", 2);
            // Deleting and then setting the same key in one batch leaves the last change, 3.
            PlayerPrefs::DeleteKey("a");
            PlayerPrefs::SetInt("a", 3);
            EXPECT_TRUE(PlayerPrefs::Save());
        }
        EXPECT_FALSE(other.Read("b")) << "the inner end must not commit";
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 3) << "reads see the pending changes";
        PlayerPrefs::SetInt("c", 4);  // set without a Save: still part of the batch
    }
    // Two saves and two batch ends add up to a single commit.
    EXPECT_EQ(PlayerPrefs::CommitCount(), before + 1);
    EXPECT_EQ(other.Read("a"), engine::PrefValue(std::in_place_index<0>, 3));
    EXPECT_EQ(other.Read("b"), engine::PrefValue(std::in_place_index<0>, 2));
    EXPECT_EQ(other.Read("c"), engine::PrefValue(std::in_place_index<0>, 4));
    { PlayerPrefs::Batch empty; }
    EXPECT_EQ(PlayerPrefs::CommitCount(), before + 1) << "an empty batch commits nothing";
}

TEST_F(PlayerPrefsFileTest, AddIntKeepsIncrementsMadeMeanwhileByAnotherWriter) {
    Engine e(coretest::WithDataDir(dataDir_));
    PlayerPrefs::SetInt("count", 10);
    PlayerPrefs::SetString("text", "not a number");
    ASSERT_TRUE(PlayerPrefs::Save());
    engine::PrefsStore other(file_, 300);
    // Recorded as an increment, not as a new total, so it can be applied to whatever the file
    // holds at commit time.
    PlayerPrefs::AddInt("count", 1);
    PlayerPrefs::AddInt("count", 1);
    PlayerPrefs::AddInt("fresh", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 12);
    // An entry without a value but with 100 adds to the stored number: the file goes from 10 to
    // 110, and the game's own 2 then make 112.
    ASSERT_TRUE(other.Commit(false, {{"count", std::nullopt, 100}}));  // the tool adds meanwhile
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 112);
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 5);

    // A value written before the addition is known: the sum replaces it.
    PlayerPrefs::SetInt("count", 1);
    PlayerPrefs::AddInt("count", 1);
    // The file now holds 112 + 100 = 212, but the game's pending value is a known 2 and replaces
    // it.
    ASSERT_TRUE(other.Commit(false, {{"count", std::nullopt, 100}}));
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 2);

    // Saturates at the int limits, on both sides of the commit.
    PlayerPrefs::SetInt("big", INT_MAX - 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // INT_MAX - 1 + 5 would overflow, so the sum stops at INT_MAX, first in the pending view and
    // then in the committed value.
    PlayerPrefs::AddInt("big", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("big"), INT_MAX);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("big"), INT_MAX);
    PlayerPrefs::AddInt("text", -3);  // another type counts as 0
    ASSERT_TRUE(PlayerPrefs::Save());
    // The stored string has become an int: 0 - 3 = -3.
    EXPECT_EQ(PlayerPrefs::GetInt("text", 99), -3);
}

TEST_F(PlayerPrefsFileTest, GarbageFileIsMovedAsideAndAFreshStoreWorks) {
    std::filesystem::create_directories(dataDir_);
    const std::string garbage = "this is not a database at all \x01\x02\x03 garbage garbage garbage";
    {
        std::ofstream f(file_, std::ios::binary);
        for (int i = 0; i < 200; ++i) f << garbage;
    }
    {
        Engine e(coretest::WithDataDir(dataDir_));
        // Asks for up to 1000 entries, the size of the log's ring, so the count covers what the
        // log still holds.
        const auto errors = Log::LastEntries(1000);
        int damagedLines = 0;
        std::string line;
        for (const auto& entry : errors)
            if (entry.level == engine::LogLevel::Error) {
                ++damagedLines;
                line = entry.text;
            }
        EXPECT_EQ(damagedLines, 1);
        // The closing quote makes this match the original path itself; without it the longer name
        // of the moved file would match too.
        EXPECT_NE(line.find(file_ + "'"), std::string::npos) << line;
        EXPECT_NE(line.find(file_ + ".damaged-"), std::string::npos) << line;
        EXPECT_TRUE(PlayerPrefs::IsPersistent());
        PlayerPrefs::SetInt("fresh", 9);
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    int asideCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_)) {
        const std::string name = entry.path().filename().string();
        // Skips a WAL companion that may have been moved along, so just the database file is
        // counted.
        if (name.rfind("prefs.sqlite.damaged-", 0) == 0 && name.find("-wal") == std::string::npos) {
            ++asideCount;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string head(garbage.size(), '\0');
            in.read(head.data(), static_cast<std::streamsize>(head.size()));
            // The moved file still starts with the old bytes, so the damaged contents were kept
            // and not rewritten.
            EXPECT_EQ(head, garbage);
        }
    }
    EXPECT_EQ(asideCount, 1);
    Engine again(coretest::WithDataDir(dataDir_));
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 9);
    // The fresh store opens normally, so the damage is not reported a second time.
    EXPECT_FALSE(Log::Contains("damaged"));
}

TEST_F(PlayerPrefsFileTest, UnusableFolderKeepsPrefsInMemory) {
    // A regular file in the place of a folder: nothing can be created below it, whatever the
    // permissions.
    std::ofstream(dir_ / "file").put('x');
    Engine e(coretest::WithDataDir(dir_ / "file/sub"));
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    EXPECT_TRUE(Log::Contains("cannot make the data folder"));
    EXPECT_FALSE(PlayerPrefs::Open(dir_ / "file/sub"));
    PlayerPrefs::SetInt("k", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
    // After failing, the store can still be opened on a usable folder and becomes persistent from
    // then on.
    EXPECT_TRUE(PlayerPrefs::Open(dataDir_));
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
}

/// The child: writes bursts and saves until killed, reporting each save that returned.
[[noreturn]] void WriterChild(const std::string& dataDir, int reportFd) {
    {
        Engine e(coretest::WithDataDir(dataDir));
        // Ends the child by itself if the parent does not kill it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; std::chrono::steady_clock::now() < deadline; ++i) {
            // All twenty keys get the same number in one save, so a partly applied commit would
            // show as differing values.
            for (int k = 0; k < 20; ++k) PlayerPrefs::SetInt("burst" + std::to_string(k), i);
            PlayerPrefs::SetInt("save" + std::to_string(i), i);
            PlayerPrefs::SetString("last", "save " + std::to_string(i));
            if (i % 7 == 0)
                PlayerPrefs::DeleteKey("temp");
            else
                PlayerPrefs::SetInt("temp", i);
            // The number is sent after Save has returned true, so whatever the parent reads was
            // already committed.
            if (PlayerPrefs::Save()) {
                // A write this small to a pipe is atomic, so the parent does not see half a
                // number.
                if (write(reportFd, &i, sizeof i) != sizeof i) break;
            }
        }
    }
    // Leaves without running the exit handlers and static destructors inherited from the test
    // runner. The engine was already closed by the end of the block.
    _exit(0);
}

TEST_F(PlayerPrefsFileTest, KilledWriterLosesNothingThatASaveCommitted) {
    // The child must not inherit an open store: SQLite connections may not be carried across a
    // fork.
    ASSERT_FALSE(Engine::Exists());
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriterChild(dataDir_ + std::to_string(round), fds[1]);
        }
        // The parent's copy of the write end has to go, or the reads after the kill would wait for
        // an end of file that does not come.
        close(fds[1]);
        int last = -1, value = 0;
        // Gives 40, 65 and 90 for the three rounds, so the store has a different size at each
        // kill.
        const int killAfter = 40 + 25 * round;
        while (last < killAfter && read(fds[0], &value, sizeof value) == sizeof value) last = value;
        usleep(static_cast<useconds_t>(300 * round));  // vary where the kill lands
        // SIGKILL cannot be caught, so the child gets no chance to close the store or finish a
        // save.
        kill(pid, SIGKILL);
        int status = 0;
        // Once the child is reaped no more reports can arrive; the loop below then drains those
        // still in the pipe, so `last` is the final one sent.
        waitpid(pid, &status, 0);
        while (read(fds[0], &value, sizeof value) == sizeof value) last = value;
        close(fds[0]);
        // Fails if the child stopped early by itself, in which case the kill would have tested
        // nothing.
        ASSERT_GE(last, killAfter);

        // The folder is named by round, so no round sees the data of an earlier one.
        Engine e(coretest::WithDataDir(dataDir_ + std::to_string(round)));
        ASSERT_TRUE(PlayerPrefs::IsPersistent());
        EXPECT_FALSE(Log::Contains("damaged"));
        for (int i = 0; i <= last; ++i)
            ASSERT_EQ(PlayerPrefs::GetInt("save" + std::to_string(i), -1), i) << i;
        // A save may have committed after its report could be sent; never one before.
        const int stored = PlayerPrefs::GetInt("burst19", -1);
        EXPECT_TRUE(stored == last || stored == last + 1) << stored << " vs " << last;
        // This text belongs to the same commit as the bursts, so it may be one save ahead under
        // the same condition.
        const std::string lastText = PlayerPrefs::GetString("last");
        EXPECT_TRUE(lastText == "save " + std::to_string(last) ||
                    lastText == "save " + std::to_string(last + 1));
        // The recovered store must accept new writes as well as reads.
        PlayerPrefs::SetInt("after", 1);
        EXPECT_TRUE(PlayerPrefs::Save());
    }
}

/// Runs a shell command, returning its exit code and standard output.
std::pair<int, std::string> RunCommand(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    // -1 stands for a shell that could not be started.
    if (!p) return {-1, out};
    std::array<char, 4096> buffer;
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), p)) out.append(buffer.data(), n);
    const int status = pclose(p);
    // A command ended by a signal has no exit code and also gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST_F(PlayerPrefsFileTest, AuthorToolWorksOnAStoreTheGameHasOpen) {
    const std::string tool = test::Bin("confetto-author");
    if (!std::filesystem::exists(tool)) CONFETTO_MISSING() << "confetto-author not built: " << tool;
    const std::string base = tool + " --data-dir '" + dataDir_ + "' ";

    Engine e(coretest::WithDataDir(dataDir_));
    PlayerPrefs::SetInt("coins", 10);
    // A real tab inside the value, to check that the tab-separated dump escapes it.
    PlayerPrefs::SetString("name", "a\tb");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("pending", 5);  // the game holds unsaved changes meanwhile

    EXPECT_EQ(RunCommand(base + "prefs get coins"), std::make_pair(0, std::string("10\n")));
    EXPECT_EQ(RunCommand(base + "prefs set gems 33 --type int 2>&1").first, 0);
    EXPECT_EQ(RunCommand(base + "prefs set ratio -0.5 --type float 2>&1").first, 0);
    // "12x" is not a whole number and 1e99 is beyond the float range; such values exit with 2,
    // while a missing key exits with 1.
    EXPECT_EQ(RunCommand(base + "prefs set bad 12x --type int 2>/dev/null").first, 2);
    EXPECT_EQ(RunCommand(base + "prefs set bad 1e99 --type float 2>/dev/null").first, 2);
    EXPECT_EQ(RunCommand(base + "prefs get missing 2>/dev/null").first, 1);
    EXPECT_EQ(RunCommand(base + "prefs delete missing 2>/dev/null").first, 1);
    EXPECT_NE(RunCommand(base + "prefs frobnicate 2>/dev/null").first, 0);
    EXPECT_NE(RunCommand(base + "2>/dev/null").first, 0);
    // Sorted by key, with the tab in the name written as a backslash and a t. "pending" is not
    // listed because the game has not saved it.
    EXPECT_EQ(
        RunCommand(base + "prefs dump"),
        std::make_pair(
            0, std::string("coins\tint\t10\ngems\tint\t33\nname\tstring\ta\\tb\nratio\tfloat\t-0.5\n")));

    // Writes the pending value and takes in what the tool stored meanwhile, so both sides agree
    // afterwards.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("gems"), 33);
    EXPECT_EQ(PlayerPrefs::GetFloat("ratio"), -0.5f);
    EXPECT_EQ(RunCommand(base + "prefs get pending").second, "5\n");
    EXPECT_EQ(RunCommand(base + "prefs delete gems").first, 0);
    // The tool's deletion reaches the game's view with this save.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::HasKey("gems"));
}

}  // namespace
