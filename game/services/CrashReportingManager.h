#pragma once
#include <atomic>
#include <future>

#include "game/core/SingletonComponent.h"
#include "game/services/sdk/CrashReportingApp.h"

namespace game {

/// Starts the crash reporting SDK and records whether its dependencies are in order. The check
/// finishes on a worker thread, which writes only the three fields below (hence atomics).
class CrashReportingManager : public SingletonComponent<CrashReportingManager> {
public:
    std::atomic<bool> isInitializing{false};
    std::atomic<bool> isInitialized{false};
    /// The SDK's application object, or nullptr.
    std::atomic<CrashReportingApp*> app{nullptr};

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::future<void> _check;
    // The worker cannot use the log: it leaves a failed status for the main thread to report.
    std::atomic<int> _failedStatus{-1};
    bool _reported = false;
};

}  // namespace game
