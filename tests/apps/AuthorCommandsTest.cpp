/*
 * Runs the confetto-author program as a child process and checks its exit codes, its printed text
 * and the files it writes. SetUp finds the binary and the source tree, then copies the content
 * folder into a temporary directory, so a test can damage or regenerate the copy and still compare
 * it with the original. Run replaces `output` on each call, so checks on the text belong right
 * after the call that printed it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/Missing.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

/// Runs confetto-author from the build; skips when the binary is not there.
class AuthorCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The build keeps test programs in build/tests and binaries in build/bin.
        std::error_code ec;
        const char* binEnv = std::getenv("CONFETTO_BIN");
        // /proc/self/exe links to the running test, so build/tests/X gives build/tests/../bin. A
        // failed read sets ec and returns an empty path, which leaves ../bin under the working
        // directory.
        const fs::path bin =
            binEnv ? fs::path(binEnv) : fs::read_symlink("/proc/self/exe", ec).parent_path() / ".." / "bin";
        const char* sourceEnv = std::getenv("CONFETTO_SOURCE");
        const fs::path source = sourceEnv ? fs::path(sourceEnv) : fs::path(CONFETTO_SOURCE_DIR);
        if (!fs::exists(bin / "confetto-author"))
            CONFETTO_MISSING() << "no confetto-author in " << bin << ": build it first";
        author = (bin / "confetto-author").string();
        content = source / "content";
        tmp = std::make_unique<test::TempDir>("confetto-author");
        work = tmp->path();
        fs::copy(content, work / "content", fs::copy_options::recursive);
    }
    /// Exit code; the output (stdout and stderr) goes to `output`.
    int Run(const std::string& args) {
        const fs::path log = work / "out.txt";
        // The single > empties the log first, so no text from an earlier run stays, and 2>&1 must
        // come after it for stderr to reach the file.
        const int status = std::system((author + " " + args + " > " + log.string() + " 2>&1").c_str());
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        output = ss.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string author, output;
    std::unique_ptr<test::TempDir> tmp;
    fs::path content, work;
};

TEST_F(AuthorCommandsTest, GeneratedListIsTheCommittedOneAndValidates) {
    const fs::path dir = work / "content";
    ASSERT_EQ(Run("generate-levels --seed 1 --content-dir " + dir.string() + " --out " +
                  (dir / "levels.json").string()),
              0)
        << output;
    EXPECT_THAT(output, HasSubstr("Added 2 base items!"));
    EXPECT_THAT(output, HasSubstr("Wrote 600 levels"));
    EXPECT_EQ(Read(dir / "levels.json"), Read(content / "levels.json"))
        << "content/levels.json is not what seed 1 gives";
    EXPECT_EQ(Run("validate-content --content-dir " + dir.string()), 0) << output;
    EXPECT_THAT(output, HasSubstr("600 levels"));
}

TEST_F(AuthorCommandsTest, ValidateFailsOnDamagedContent) {
    const fs::path dir = work / "content";
    std::string levels = Read(dir / "levels.json");
    std::size_t line = 0;
    // Each pass moves past one newline, so three passes end at the start of the fourth line. This
    // needs the file to keep one level per line.
    for (int i = 0; i < 3; ++i) line = levels.find('\n', line) + 1;  // "{", "levels", level 0
    const auto at = levels.find("\"jar\":0", line);                  // in level 1
    ASSERT_NE(at, std::string::npos);
    // Seven characters are "jar":0 with its quotes. The result is still valid JSON, so the failure
    // must come from the index check and not the parser.
    levels.replace(at, 7, "\"jar\":99");
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the child process reads it.
    std::ofstream(dir / "levels.json") << levels;
    EXPECT_EQ(Run("validate-content --content-dir " + dir.string()), 1);
    EXPECT_THAT(output, HasSubstr("levels.json: level 1: field 'jar': index 99 is out of range"));

    std::ofstream(dir / "levels.json") << "{\"levels\": [";
    EXPECT_EQ(Run("validate-content --content-dir " + dir.string()), 1);
    EXPECT_THAT(output, HasSubstr("levels.json: not valid JSON"));
}

TEST_F(AuthorCommandsTest, ProgressCommandsWorkOnADataFolder) {
    const std::string common =
        " --content-dir " + (work / "content").string() + " --data-dir " + (work / "data").string();
    // Each Run is a new process, so the indexes that show-progress prints must have been stored in
    // the data folder by this command.
    ASSERT_EQ(Run("set-indexes --level 12 --absolute 5" + common), 0) << output;
    ASSERT_EQ(Run("show-progress" + common), 0) << output;
    EXPECT_THAT(output, HasSubstr("LevelIndex: 12"));
    EXPECT_THAT(output, HasSubstr("AbsoluteLevelIndex: 5"));
    EXPECT_THAT(output, HasSubstr("Lead: 0 Flat Cap, 1 Dome"));
    // Positions count from 0, so with 600 levels the last is 599 and 600 is the first one refused.
    EXPECT_EQ(Run("set-indexes --level 600 --absolute 5" + common), 2);
    EXPECT_THAT(output, HasSubstr("--level 600 is not a level position"));
    ASSERT_EQ(Run("reset-progress" + common), 0) << output;
    ASSERT_EQ(Run("show-progress" + common), 0);
    EXPECT_THAT(output, HasSubstr("LevelIndex: 0"));
}

}  // namespace
