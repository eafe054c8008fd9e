/*
 * Checks both outcomes of the crash reporting start-up, which runs partly on a worker thread.
 * Checked starts it and waits, and the tests then read the manager's flags and app pointer.
 */
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "game/services/CrashReportingManager.h"
#include "tests/game/services/ServicesTest.h"

using namespace game;

namespace {

class CrashReportingManagerTest : public test::ServicesTest {
protected:
    /// Starts the manager and waits for its check on the worker thread.
    CrashReportingManager* Checked() {
        CrashReportingManager* m = CrashReportingManager::Instance();
        StepFrames(1);
        // Waits at most 500 times 2 ms, about a second, so a stuck check fails the test and does
        // not hang it. The frame afterwards lets the main thread act on the result.
        for (int i = 0; i < 500 && m->isInitializing; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        StepFrames(1);
        return m;
    }
};

TEST_F(CrashReportingManagerTest, AvailableDependenciesInitialiseTheApp) {
    CrashReportingManager* m = Checked();
    EXPECT_FALSE(m->isInitializing);
    EXPECT_TRUE(m->isInitialized);
    EXPECT_EQ(m->app.load(), CrashReportingApp::DefaultInstance());
}

TEST_F(CrashReportingManagerTest, AFailedCheckLeavesTheGameRunningWithOneError) {
    // A plain file takes the folder's name, so the folder cannot be created.
    std::ofstream(dir_ / "crashes") << "in the way";
    CrashReportingManager* m = Checked();
    StepFrames(3);
    EXPECT_FALSE(m->isInitializing);
    EXPECT_FALSE(m->isInitialized);
    EXPECT_EQ(m->app.load(), nullptr);
    EXPECT_EQ(engine::Log::CountContaining(
                  "Could not resolve all crash reporting dependencies: UnavailablePermission"),
              1u);
}

}  // namespace
