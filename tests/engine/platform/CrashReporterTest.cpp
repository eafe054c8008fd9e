/*
 * Checks that a dying process leaves a readable report, and how reports are listed and set aside
 * afterwards. The crashes happen in child processes started by the death tests, so the folder on
 * disk is the only link: the child installs the reporter and dies, then the parent reads what it
 * left. The other tests write their files by hand and crash nothing.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/CrashReporter.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::CrashReporter;

namespace {

class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp = std::make_unique<test::TempDir>("confetto-crash");
        // Only a path at this point. Tests that need the folder beforehand create it themselves.
        dir = fs::path(*tmp / "crashes");  // made by the reporter
    }
    void TearDown() override { tmp.reset(); }
    /// The one report in the folder.
    std::string Report() {
        auto names = CrashReporter::PendingReports(dir.string());
        EXPECT_EQ(names.size(), 1u);
        // The check above does not return, so an empty list has to stop here before names[0] is
        // read. The caller then gets an empty text and fails on its searches.
        if (names.empty()) return {};
        std::ifstream in(dir / names[0]);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::unique_ptr<test::TempDir> tmp;
    fs::path dir;
};

// Each fatal signal, and an exception nobody catches, leaves a report naming its cause, the
// build and the log lines before it; the process still dies of the signal.
TEST_F(CrashReporterTest, FatalSignalsAndUncaughtExceptionsLeaveAReport) {
    struct Case {
        int signal;
        const char* name;
    };
    for (Case c : {Case{SIGSEGV, "SIGSEGV"}, Case{SIGABRT, "SIGABRT"}, Case{SIGFPE, "SIGFPE"},
                   Case{SIGBUS, "SIGBUS"}, Case{SIGILL, "SIGILL"}}) {
        // Clears the report of the previous case, because Report expects to find exactly one.
        fs::remove_all(dir);
        // The statement runs in a child process. The handlers it installs and the log line it
        // writes end with that child, so the cases do not affect each other.
        EXPECT_EXIT(
            {
                CrashReporter::Install(dir.string(), nullptr);
                engine::Log::Info("about to fail with {0}", c.name);
                if (c.signal == SIGSEGV) CrashReporter::CrashOnPurpose();
                std::raise(c.signal);
            },
            ::testing::KilledBySignal(c.signal), "")
            << c.name;
        const std::string report = Report();
        EXPECT_NE(report.find(std::string("signal: ") + c.name), std::string::npos) << report;
        EXPECT_NE(report.find("build: " + CrashReporter::BuildId()), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("about to fail with ") + c.name), std::string::npos) << report;
        // Only this case dies inside a function with a known name, so only here can the backtrace
        // be searched for one.
        if (c.signal == SIGSEGV) {
            EXPECT_NE(report.find("CrashOnPurpose"), std::string::npos) << report;
        }
    }
    fs::remove_all(dir);
    // An exception that leaves a thread's function calls std::terminate, which aborts by default,
    // hence SIGABRT as the expected end.
    EXPECT_EXIT(
        {
            CrashReporter::Install(dir.string(), nullptr);
            // Out of a thread, so no test harness catches it on the way.
            std::thread([] { throw std::runtime_error("the jar broke"); }).join();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    const std::string report = Report();  // exactly one: the abort that follows adds none
    EXPECT_NE(report.find("uncaught exception"), std::string::npos) << report;
    EXPECT_NE(report.find("the jar broke"), std::string::npos) << report;
}

TEST_F(CrashReporterTest, SentReportsMoveAsideWithReadableNames) {
    fs::create_directories(dir);
    // A report with a mangled symbol in its backtrace, the form in which a crash may leave it.
    std::ofstream(dir / "crash-1-2.txt")
        << "backtrace:\nconfetto(_ZN6engine13CrashReporter14CrashOnPurposeEv+0x10)[0x1]\n";
    // Lies in the same folder but must be neither listed nor moved.
    std::ofstream(dir / "notes.txt") << "not a report";
    const auto pending = CrashReporter::PendingReports(dir.string());
    ASSERT_EQ(pending, std::vector<std::string>{"crash-1-2.txt"});
    // The result is the number of reports moved.
    EXPECT_EQ(CrashReporter::MarkSent(dir.string(), pending), 1);
    EXPECT_TRUE(CrashReporter::PendingReports(dir.string()).empty());
    std::ifstream in(dir / "sent" / "crash-1-2.txt");
    std::stringstream s;
    s << in.rdbuf();
    // The name is demangled by the time the report lies in the sent folder, while the module and
    // the offset around it stay as they were.
    EXPECT_NE(s.str().find("confetto(engine::CrashReporter::CrashOnPurpose()+0x10)"), std::string::npos)
        << s.str();
}

TEST_F(CrashReporterTest, AFolderThatCannotBeMadeIsRefused) {
    fs::create_directories(dir);
    // A plain file takes the name, so no folder can be created there.
    std::ofstream(dir / "crashes") << "in the way";
    std::string why;
    EXPECT_FALSE(CrashReporter::Install((dir / "crashes").string(), &why));
    EXPECT_NE(why.find("crashes"), std::string::npos);
    // The crashes above installed the reporter only in their child processes, so a true value here
    // could come only from the refused call.
    EXPECT_FALSE(CrashReporter::installed());
}

}  // namespace
