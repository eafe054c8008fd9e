#pragma once
#include <functional>
#include <string>
#include <vector>

namespace author {

/// Runs commands as child processes, at most `jobs` at a time, for long authoring runs that
/// split their work over several headless game processes.
class ProcessPool {
public:
    struct Job {
        std::vector<std::string> argv;
        /// Where the child's stdout and stderr go ("" for /dev/null).
        std::string logFile;
        /// What the job does, for the failure report ("seed 1 levels 0-24").
        std::string what;
    };

    explicit ProcessPool(int jobs) : jobs_(jobs < 1 ? 1 : jobs) {}

    /// Runs every job; `tick` is called about five times a second while they run. Returns a
    /// line per job that failed (could not start, or exited non-zero): what it did, its exit
    /// code (127 when it could not start, 128 + signal when killed) and its log; "" when none.
    std::string Run(const std::vector<Job>& jobs, const std::function<void()>& tick = {});

    /// The folder of the running program (where its sibling programs are).
    static std::string ProgramDir();

private:
    int jobs_;
};

}  // namespace author
