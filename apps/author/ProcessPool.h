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
    };
    /// Called when a job ends: its index and exit code (128 + signal when killed).
    using Finished = std::function<void(int job, int exitCode)>;

    explicit ProcessPool(int jobs) : jobs_(jobs < 1 ? 1 : jobs) {}

    /// Runs every job; `tick` is called about five times a second while they run. Returns
    /// the number of jobs that failed (could not start or exited non-zero).
    int Run(const std::vector<Job>& jobs, const Finished& finished, const std::function<void()>& tick = {});

    /// The folder of the running program (where its sibling programs are).
    static std::string ProgramDir();

private:
    int jobs_;
};

}  // namespace author
