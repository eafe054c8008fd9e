/*
 * Runs a list of commands as child processes, with no more than the pool's limit alive at once,
 * and collects one text line per failure. Run alternates between filling free slots through Spawn
 * and polling for children that ended, and calls the caller's tick between polls. The map from
 * process id to job index ties an ended child back to its job.
 */
#include "apps/author/ProcessPool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>

extern char** environ;

namespace author {

namespace {

// Starts one child with its output in `logFile`; -1 when it cannot start.
pid_t Spawn(const ProcessPool::Job& job) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The path is borrowed from the job, which therefore has to outlive the spawn call.
    const char* out = job.logFile.empty() ? "/dev/null" : job.logFile.c_str();
    posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard error joins standard output only after descriptor 1 points at the log; in the other
    // order it would keep the parent's stream.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const auto& a : job.argv) args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawn finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    pid_t pid = -1;
    // No shell: the arguments reach the child exactly as given.
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

}  // namespace

std::string ProcessPool::ProgramDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

std::string ProcessPool::Run(const std::vector<Job>& jobs, const std::function<void()>& tick) {
    std::map<pid_t, int> running;
    std::size_t next = 0;
    std::string failed;
    auto fail = [&](int index, int code) {
        const Job& job = jobs[static_cast<std::size_t>(index)];
        failed += job.what + " (exit " + std::to_string(code) +
                  (job.logFile.empty() ? "" : ", log " + job.logFile) + ")\n";
    };
    auto lastTick = std::chrono::steady_clock::now();
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < jobs_) {
            const int index = static_cast<int>(next++);
            const pid_t pid = Spawn(jobs[static_cast<std::size_t>(index)]);
            if (pid < 0) {
                // A job that cannot start takes no slot, so the loop goes straight on to the next
                // one.
                fail(index, 127);
                continue;
            }
            running[pid] = index;
        }
        int status = 0;
        const pid_t done = waitpid(-1, &status, WNOHANG);
        if (done > 0) {
            auto it = running.find(done);
            if (it == running.end()) continue;
            const int code =
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
            if (code != 0) fail(it->second, code);
            running.erase(it);
            // Skipping the sleep collects children that ended together in one go and refills their
            // slots at once.
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto now = std::chrono::steady_clock::now();
        if (tick && now - lastTick > std::chrono::milliseconds(200)) {
            lastTick = now;
            tick();
        }
    }
    if (tick) tick();
    return failed;
}

}  // namespace author
