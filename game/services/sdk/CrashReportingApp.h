#pragma once
#include <functional>
#include <future>
#include <string>

namespace game {

/// What the crash reporting SDK's dependency check found.
enum class DependencyStatus : int {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};
const char* ToString(DependencyStatus status);

/// Stands in for the crash reporting SDK: reports go to `<data-dir>/crashes/`, and "sending"
/// an earlier run's report moves it to `crashes/sent/`.
class CrashReportingApp {
public:
    /// Installs the crash reporter for this run and sends what earlier runs left, logging one
    /// line when there was something. The app calls it before the first frame; a run without a
    /// data folder keeps no reports.
    static void Start();
    /// Checks (and where it can, repairs) what the SDK needs, on a worker thread; then runs
    /// `continuation` there with the result.
    static std::future<void> CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    /// The SDK's application object, once dependencies were found available.
    static CrashReportingApp* DefaultInstance();
    /// Where this run's reports go; empty when it keeps none.
    static std::string ReportsFolder();
};

}  // namespace game
