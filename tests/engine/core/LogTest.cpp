/*
 * Checks the logger's formatting, levels, bounded history and output sinks. Tests on the fixture
 * cover what happens to single lines and to the history, read back through Log's query functions.
 * The LogEngines tests build their own engines, because they check what depends on an engine's
 * lifetime and options: a history that starts empty, the log file, the console, and the fallback
 * to stderr when no engine exists.
 */
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace {

using engine::Log;
using engine::LogLevel;

class LogTest : public coretest::EngineFixture {};

TEST_F(LogTest, PositionalPlaceholders) {
    Log::Info("SPAWNED: {0} x {1}", 3, "Candy");
    Log::Warning("{1} before {0}", "a", "b");
    EXPECT_TRUE(Log::Contains("SPAWNED: 3 x Candy"));
    EXPECT_TRUE(Log::Contains("b before a"));
}

TEST_F(LogTest, MismatchedFormatLogsRawText) {
    // Three ways for formatting to fail: too few arguments, an unclosed brace, and an integer spec
    // given text. In each case the raw format string is logged and no exception reaches the
    // caller.
    EXPECT_NO_THROW(Log::Error("needs two {0} {1}", 1));
    EXPECT_NO_THROW(Log::Info("broken { brace", 5));
    EXPECT_NO_THROW(Log::Info("wrong spec {0:d}", "text"));
    EXPECT_TRUE(Log::Contains("needs two {0} {1}"));
    EXPECT_TRUE(Log::Contains("broken { brace"));
    EXPECT_TRUE(Log::Contains("wrong spec {0:d}"));
}

TEST_F(LogTest, TextWithoutArgumentsIsLoggedAsIs) {
    // With no arguments the text skips formatting, so braces that would be invalid in a format
    // string are kept.
    Log::Info("literal {0} and {");
    EXPECT_EQ(Log::LastLines(1), std::vector<std::string>{"literal {0} and {"});
}

TEST_F(LogTest, LastLinesOldestFirstWithLevels) {
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    EXPECT_EQ(Log::LastLines(2), (std::vector<std::string>{"two", "three"}));
    // Asking for more lines than are stored returns those there are.
    EXPECT_EQ(Log::LastLines(10).size(), 3u);
    const auto entries = Log::LastEntries(3);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    EXPECT_EQ(entries[1].level, LogLevel::Warning);
    EXPECT_EQ(entries[2].level, LogLevel::Error);
}

TEST_F(LogTest, RingKeepsTheLastThousandLines) {
    for (int i = 0; i < 1100; ++i) Log::Info("line {0}", i);
    const auto lines = Log::LastLines(5000);
    ASSERT_EQ(lines.size(), Log::kRingCapacity);
    EXPECT_EQ(lines.front(), "line 100");
    EXPECT_EQ(lines.back(), "line 1099");
}

TEST_F(LogTest, CountContainingAndClear) {
    Log::Info("apple pie");
    Log::Info("apple juice");
    Log::Info("pear");
    EXPECT_EQ(Log::CountContaining("apple"), 2u);
    EXPECT_EQ(Log::CountContaining("kiwi"), 0u);
    Log::Clear();
    EXPECT_FALSE(Log::Contains("apple"));
    EXPECT_TRUE(Log::LastLines(10).empty());
}

TEST(LogEngines, EachEngineHasItsOwnLog) {
    {
        // The block ends the first engine's life before the second is built, so the two do not
        // overlap.
        engine::Engine first;
        Log::Info("from the first engine");
        EXPECT_TRUE(Log::Contains("from the first engine"));
    }
    engine::Engine second;
    EXPECT_FALSE(Log::Contains("from the first engine"));
}

TEST(LogEngines, FileSinkWritesEveryLine) {
    coretest::TempDir dir;
    // Nothing here makes the logs folder, so opening the sink has to.
    const std::string file = dir / "logs/game.log";
    {
        engine::EngineOptions o;
        o.logFile = file;
        engine::Engine e(o);
        Log::Info("into the file {0}", 42);
        Log::Error("an error");
    }
    // Read after the engine is gone, when its file has been closed and holds all the output.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("into the file 42"), std::string::npos);
    EXPECT_NE(text.str().find("[error] an error"), std::string::npos);
}

TEST(LogEngines, UnwritableLogFileIsReportedNotThrown) {
    coretest::TempDir dir;
    // The temporary stream closes at the end of the statement, leaving a regular file. No folder
    // can be made below it, not even by root.
    std::ofstream(dir / "plain").put('x');
    engine::EngineOptions o;
    o.logFile = dir / "plain/sub/game.log";  // below a regular file
    testing::internal::CaptureStderr();
    // Declared outside the macro so that the engine outlives it; the queries below need its log.
    std::unique_ptr<engine::Engine> e;
    EXPECT_NO_THROW(e = std::make_unique<engine::Engine>(o));
    // Ends the capture and drops the text, since the report is checked through the log instead.
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Log::Contains("cannot open log file"));
    Log::Info("still logging");
    EXPECT_TRUE(Log::Contains("still logging"));
}

TEST(LogEngines, ConsoleSinkOnlyWhenAsked) {
    // One capture spans both engines, so the same text shows the quiet line absent and the loud
    // one present.
    testing::internal::CaptureStderr();
    {
        engine::Engine quiet;
        Log::Info("quiet line");
    }
    {
        engine::EngineOptions o;
        o.logToConsole = true;
        engine::Engine loud(o);
        Log::Warning("loud line {0}", 1);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("quiet line"), std::string::npos);
    EXPECT_NE(err.find("loud line 1"), std::string::npos);
}

TEST(LogEngines, WithoutEngineLinesGoToStderr) {
    // A living engine would take the line into its own log, and the fallback would not be tested.
    ASSERT_FALSE(engine::Engine::Exists());
    testing::internal::CaptureStderr();
    Log::Error("orphan message {0}", 7);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("orphan message 7"), std::string::npos);
    // Without an engine the queries answer with nothing found instead of failing.
    EXPECT_FALSE(Log::Contains("orphan"));
    EXPECT_TRUE(Log::LastLines(5).empty());
}

}  // namespace
