// Kills the real game at random moments of the level end and reads what the store kept: the
// payment, the level's record and the advance are there all together or not at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Starts the game and kills it `delay` after it first prints `mark`; false when it ended first.
// `lived`, when given, receives how long it ran after the mark.
bool RunAndKill(const std::vector<std::string>& args, const std::string& mark,
                std::chrono::microseconds delay, std::chrono::microseconds* lived = nullptr) {
    int out[2];
    if (pipe(out) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string seen;
    bool marked = false;
    char buf[4096];
    while (!marked) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, static_cast<std::size_t>(n));
        marked = seen.find(mark) != std::string::npos;
    }
    bool killed = false, ended = false;
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    if (marked) {
        // Keep draining the pipe meanwhile, so the game never blocks on a full one.
        const auto until = start + delay;
        fcntl(out[0], F_SETFL, O_NONBLOCK);
        while (!ended && std::chrono::steady_clock::now() < until) {
            while (read(out[0], buf, sizeof buf) > 0) {
            }
            ended = waitpid(pid, &status, WNOHANG) == pid;
            if (!ended) usleep(500);
        }
        if (!ended) killed = kill(pid, SIGKILL) == 0;
    }
    if (!ended) waitpid(pid, &status, 0);
    if (lived)
        *lived =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    close(out[0]);
    return killed && WIFSIGNALED(status);
}

std::map<std::string, std::string> Prefs(const fs::path& data) {
    const auto r = test::Shell(test::Bin("confetto-author") + " prefs dump --data-dir " + data.string());
    std::map<std::string, std::string> prefs;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const auto a = line.find('\t'), b = line.find('\t', a + 1);
        if (a != std::string::npos && b != std::string::npos) prefs[line.substr(0, a)] = line.substr(b + 1);
    }
    return prefs;
}

int Int(const std::map<std::string, std::string>& prefs, const std::string& key) {
    auto it = prefs.find(key);
    return it == prefs.end() ? 0 : std::stoi(it->second);
}

TEST(LevelEndKill, AKillNeverLosesNorDoublesPayNorSkipsNorRepeatsAnAdvance) {
    const test::TempDir tmp("confetto-kill");
    const fs::path dir = tmp.path();
    const fs::path data = dir / "data";
    // F1 fills the bottle at once: the runs spend their time in the level end.
    std::ofstream(dir / "fill.jsonl") << "{\"wait_log\": \"STARTING LEVEL INDEX\", \"timeout\": 60}\n"
                                      << "{\"wait_frames\": 5}\n{\"key\": \"f1\"}\n";
    // The opening levels come in this order; a perfect fill with the bot's lid pays 10 + the
    // absolute index.
    const int openingOrder[] = {0, 2, 1, 3};
    const std::vector<std::string> args = {test::Bin("confetto"),
                                           "--no-render",
                                           "--autoplay",
                                           "--levels",
                                           "1",
                                           "--ads",
                                           "nofill",
                                           "--data-dir",
                                           (dir / "probe").string(),
                                           "--script",
                                           (dir / "fill.jsonl").string()};
    // The kills spread over the time a whole level end takes on this build (a sanitizer build
    // is several times slower), measured on a run of its own.
    std::chrono::microseconds levelEnd{};
    RunAndKill(args, "PLC ON", std::chrono::seconds(120), &levelEnd);
    std::mt19937 rng(7);
    std::uniform_int_distribution<long> delayUs(0,
                                                std::max<long>(350000, static_cast<long>(levelEnd.count())));
    int killedBefore = 0, killedAfter = 0;
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const int advancedBefore = Int(Prefs(data), "_absoluteLevelIndex");
        if (advancedBefore >= 4) fs::remove_all(data);
        const int from = advancedBefore >= 4 ? 0 : advancedBefore;
        RunAndKill(
            {test::Bin("confetto"), "--no-render", "--autoplay", "--levels", "1", "--ads", "nofill", "--seed",
             std::to_string(run), "--data-dir", data.string(), "--script", (dir / "fill.jsonl").string()},
            "PLC ON", std::chrono::microseconds(delayUs(rng)));
        const auto prefs = Prefs(data);
        const int advanced = Int(prefs, "_absoluteLevelIndex");
        ASSERT_TRUE(advanced == from || advanced == from + 1) << "advanced " << advanced << " from " << from;
        (advanced == from ? killedBefore : killedAfter)++;
        int owed = 0;
        for (int k = 0; k < advanced; ++k) owed += 10 + k;
        EXPECT_EQ(Int(prefs, "_coins"), owed) << "paid coins match the levels moved on from";
        EXPECT_EQ(Int(prefs, "_levelsAfterMysteryBox"), advanced);
        EXPECT_EQ(Int(prefs, "_levelIndex"),
                  advanced < 4 ? openingOrder[advanced] : Int(prefs, "_levelIndex"));
        const auto records = nlohmann::json::parse(
            prefs.count("__LEVELS_RECORDS") ? prefs.at("__LEVELS_RECORDS") : "{}", nullptr, false);
        const std::size_t recorded =
            records.is_object() && records.contains("records") ? records["records"].size() : 0;
        EXPECT_EQ(recorded, static_cast<std::size_t>(advanced)) << "one record per level moved on from";
    }
    // The kills fell on both sides of the commit.
    EXPECT_GT(killedBefore, 0);
    EXPECT_GT(killedAfter, 0);
}

}  // namespace
