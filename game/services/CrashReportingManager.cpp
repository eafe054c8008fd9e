/*
 * Starts the dependency check and passes its outcome between threads through atomics. The
 * continuation sets either the app or a failed status, Update logs a failure once, and OnDestroy
 * waits for the check.
 */
#include "game/services/CrashReportingManager.h"

#include "engine/core/Log.h"

namespace game {

void CrashReportingManager::Start() {
    app = nullptr;
    isInitializing = true;
    isInitialized = false;
    _check = CrashReportingApp::CheckAndFixDependenciesAsync([this](DependencyStatus status) {
        isInitializing = false;
        if (status != DependencyStatus::Available) {
            _failedStatus = static_cast<int>(status);
            return;
        }
        // Stored before isInitialized turns true, so whoever reads true also finds the app pointer
        // written.
        app = CrashReportingApp::DefaultInstance();
        isInitialized = true;
    });
}

void CrashReportingManager::Update() {
    if (_reported) return;
    const int failed = _failedStatus.load();
    if (failed < 0) return;
    _reported = true;
    engine::Log::Error("Could not resolve all crash reporting dependencies: {0}",
                       ToString(static_cast<DependencyStatus>(failed)));
}

void CrashReportingManager::OnDestroy() {
    // The continuation writes into this object: it must be over before the object goes.
    if (_check.valid()) _check.wait();
    SingletonComponent<CrashReportingManager>::OnDestroy();
}

}  // namespace game
