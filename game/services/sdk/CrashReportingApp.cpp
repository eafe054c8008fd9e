/*
 * Keeps crash reports in a "crashes" folder under the engine's data directory. Start installs the
 * reporter there and then marks the reports it finds pending as sent, while the dependency check
 * creates the same folder on a worker thread and tests that it can be written. Both take the path
 * from ReportsFolder, and an empty path means that no reports are kept, which neither treats as an
 * error.
 */
#include "game/services/sdk/CrashReportingApp.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/CrashReporter.h"

namespace game {

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

std::string CrashReportingApp::ReportsFolder() {
    const std::string& data = engine::Engine::Current().options().dataDir;
    return data.empty() ? std::string() : data + "/crashes";
}

void CrashReportingApp::Start() {
    const std::string folder = ReportsFolder();
    if (folder.empty()) return;
    std::string why;
    if (!engine::CrashReporter::Install(folder, &why)) {
        engine::Log::Warning("Crash reporting: {0}", why);
        return;
    }
    const auto pending = engine::CrashReporter::PendingReports(folder);
    // Leaving on an empty list also keeps pending.back() below valid.
    if (pending.empty()) return;
    const int sent = engine::CrashReporter::MarkSent(folder, pending);
    engine::Log::Info("Crash reporting: sent {0} report(s) from an earlier run to {1}/sent (latest {2})",
                      sent, folder, pending.back());
}

std::future<void> CrashReportingApp::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> continuation) {
    // The folder is read here, on the main thread; the worker touches no engine state.
    const std::string folder = ReportsFolder();
    // A future from std::async waits in its destructor, so a caller that drops the result blocks
    // until the continuation has run.
    return std::async(std::launch::async, [folder, continuation = std::move(continuation)] {
        DependencyStatus status = DependencyStatus::Available;
        if (!folder.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);  // the repair this SDK can make
            // A folder that already exists gives no error above even when it is read-only, so
            // write access is tested separately.
            if (ec || ::access(folder.c_str(), W_OK) != 0) status = DependencyStatus::UnavailablePermission;
        }
        if (continuation) continuation(status);
    });
}

CrashReportingApp* CrashReportingApp::DefaultInstance() {
    static CrashReportingApp app;
    return &app;
}

}  // namespace game
