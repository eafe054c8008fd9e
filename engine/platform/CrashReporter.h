#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Writes a report when the process dies of a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGBUS,
/// SIGILL) or an uncaught exception: the cause, the build id, a backtrace and the last log
/// lines. The handler uses only async-signal-safe calls on memory prepared at Install.
/// Process-wide: there is one set of signal handlers per process.
class CrashReporter {
public:
    /// Lines of the log a report carries.
    static constexpr int kLogLines = 200;

    /// Installs the handlers, writing reports into `folder` (made when missing). False with a
    /// reason when the folder cannot be used; the handlers are then not installed.
    static bool Install(const std::string& folder, std::string* error);
    /// Puts the previous handlers back (tests).
    static void Uninstall();
    static bool installed();
    /// The GNU build id of this executable in hex, or "unknown".
    static std::string BuildId();

    /// Report files an earlier run left in `folder` (names, oldest first).
    static std::vector<std::string> PendingReports(const std::string& folder);
    /// Moves reports from `folder` to `folder/sent`, with C++ names in the backtrace made
    /// readable; returns how many were moved.
    static int MarkSent(const std::string& folder, const std::vector<std::string>& names);

    /// Dies of a segmentation fault, on purpose (`--crash-test`).
    [[noreturn]] static void CrashOnPurpose();
};

}  // namespace engine
