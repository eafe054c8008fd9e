// confetto-author qa-levels: the bot plays every level position in headless game processes side
// by side, and the report says per level and seed what the level end scored.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/author/Commands.h"
#include "apps/author/LevelRun.h"
#include "apps/author/ProcessPool.h"
#include "apps/author/ProgressBar.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "game/content/ContentLibrary.h"
#include "game/levels/LevelSet.h"

namespace author {
namespace {

namespace fs = std::filesystem;

// The defaults play every level with seeds 1 and 2, one process per hardware thread.
// hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1.
struct QaOptions {
    int from = 0;
    int to = -1;
    std::string seeds = "1,2";
    std::string report;
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    /// Level positions one game process plays before the next one starts.
    int chunk = 25;
    /// Scores below this are listed as failures.
    double minScore = 0.95;
};

// Turns "1,2" into {1, 2}, keeping order. An empty item as in "1,,2" is an error because stoi
// finds no digits, while a trailing comma adds no item.
std::vector<int> ParseSeeds(const std::string& text) {
    std::vector<int> seeds;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        try {
            std::size_t used = 0;
            const int seed = std::stoi(item, &used);
            // stoi stops at the first character it cannot use: for "12x" it returns 12 with `used`
            // at 2, short of the size 3, so the item is refused. A number too large for an int
            // throws by itself and ends in the same message.
            if (used != item.size()) throw std::invalid_argument(item);
            seeds.push_back(seed);
        } catch (const std::exception&) {
            throw CommandError(2, "--seeds must be whole numbers separated by commas, not '" + text + "'");
        }
    }
    if (seeds.empty()) throw CommandError(2, "--seeds names no seed");
    return seeds;
}

// Counts the levels a job's log reports done, reading only what was added since the last look.
class LogWatch {
public:
    explicit LogWatch(std::string path) : path_(std::move(path)) {}
    // Returns the running total, not the number of new lines. A log that does not exist yet,
    // because its job is still waiting for a slot, leaves the total as it was.
    int Done() {
        std::ifstream in(path_, std::ios::binary);
        if (!in) return done_;
        in.seekg(static_cast<std::streamoff>(offset_));
        std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        offset_ += chunk.size();
        // A read can end in the middle of a line the child is still writing. The unfinished piece
        // stays in `tail_` and is completed by a later read, so a line is counted once, when its
        // newline arrives.
        tail_ += chunk;
        std::size_t line;
        while ((line = tail_.find('\n')) != std::string::npos) {
            const std::string text = tail_.substr(0, line);
            if (text.find("Autoplay: level ") != std::string::npos &&
                text.find(" done, match ") != std::string::npos)
                ++done_;
            tail_.erase(0, line + 1);
        }
        return done_;
    }

private:
    std::string path_, tail_;
    std::size_t offset_ = 0;
    int done_ = 0;
};

// Splits the levels into jobs, plays them, merges the processes' reports into one and then judges
// the result. Bad input ends with exit code 2 where this file checks it, unplayed levels or an
// unwritable report with 1, and scores under the bar with 4.
void QaLevels(const GlobalOptions& globals, const QaOptions& o) {
    if (o.report.empty()) throw CommandError(2, "--report FILE is required");
    const std::vector<int> seeds = ParseSeeds(o.seeds);
    engine::EngineOptions engineOptions;
    engineOptions.logToConsole = false;
    // The engine has to be alive before CheckedRange, which loads the content into it.
    engine::Engine engine(engineOptions);
    const int last = LevelRun::CheckedRange(globals, o.from, o.to, o.jobs, o.chunk);

    const fs::path work = LevelRun::MakeWorkFolder("qa");
    const std::string gameBin = (fs::path(ProcessPool::ProgramDir()) / "confetto").string();

    struct Part {
        int seed, a, b;
        std::string report, log;
    };
    std::vector<Part> parts;
    std::vector<ProcessPool::Job> jobs;
    for (int seed : seeds) {
        // With levels 0 to 59 and a chunk of 25, each seed gets the parts 0-24, 25-49 and 50-59;
        // the min trims the last one. The loop needs a chunk of at least 1 to move forward.
        for (int a = o.from; a <= last; a += o.chunk) {
            const int b = std::min(last, a + o.chunk - 1);
            // Seed and first level together name the store, the report and the log, which keeps
            // processes running side by side out of each other's files.
            const std::string name = "seed" + std::to_string(seed) + "-" + std::to_string(a);
            Part part{seed, a, b, (work / (name + ".json")).string(), (work / (name + ".log")).string()};
            // Each process plays its positions on a store of its own.
            jobs.push_back(
                {{gameBin, "--no-render", "--autoplay", "--autoplay-range",
                  std::to_string(a) + ":" + std::to_string(b), "--seed", std::to_string(seed), "--data-dir",
                  (work / name).string(), "--report", part.report, "--content-dir", globals.contentDir},
                 part.log,
                 "seed " + std::to_string(seed) + " levels " + std::to_string(a) + "-" + std::to_string(b)});
            // `part` is moved from here, so the job above had to take its copies of the paths
            // first.
            parts.push_back(std::move(part));
        }
    }

    // Counts level and seed pairs: 60 levels with two seeds make 120. The progress bar and the
    // completeness check below both measure against it.
    const int total = (last - o.from + 1) * static_cast<int>(seeds.size());
    ProgressBar bar("Playing levels", total);
    std::vector<LogWatch> watches;
    // One watch per part, kept for the whole run, since each remembers how far it has read its own
    // log.
    for (const auto& p : parts) watches.emplace_back(p.log);
    auto tick = [&] {
        int done = 0;
        for (auto& w : watches) done += w.Done();
        bar.Update(done);
    };
    const auto start = std::chrono::steady_clock::now();
    const std::string failed = ProcessPool(o.jobs).Run(jobs, tick);
    tick();
    bar.Done();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // One row per level and seed, in level order.
    std::map<std::pair<int, int>, nlohmann::ordered_json> rows;
    for (const auto& p : parts) {
        const auto text = engine::Files::ReadText(p.report);
        // A process that failed early may leave no report. Its levels then have no row, and the
        // count of rows against `total` reveals the gap.
        if (!text) continue;
        // Parsing with exceptions off yields a discarded value for broken JSON. That value is not
        // an object, so the next check skips it.
        const auto report = nlohmann::json::parse(*text, nullptr, false);
        if (!report.is_object() || !report.contains("levels") || !report["levels"].is_array()) continue;
        for (const auto& level : report["levels"]) {
            if (!level.is_object() || !level.contains("index")) continue;
            nlohmann::ordered_json row;
            row["index"] = level["index"];
            row["seed"] = p.seed;
            // A level without a score gets -1, which falls below the default bar and is listed
            // rather than passed over.
            row["score"] = level.value("score", -1.0);
            row["match"] = level.value("match", -1.0);
            row["frames"] = level.value("frames", 0);
            // The key is level first, seed second, so the map sorts (3, 1), (3, 2), (4, 1)
            // whatever order the parts came in.
            rows[{level["index"].get<int>(), p.seed}] = std::move(row);
        }
    }
    nlohmann::ordered_json out;
    out["from"] = o.from;
    out["to"] = last;
    out["seeds"] = seeds;
    out["seconds"] = seconds;
    out["jobs"] = o.jobs;
    double lowest = 1.0;
    nlohmann::ordered_json below = nlohmann::ordered_json::array(), levels = nlohmann::ordered_json::array();
    for (auto& [key, row] : rows) {
        const double score = row["score"].get<double>();
        lowest = std::min(lowest, score);
        if (score < o.minScore)
            below.push_back({{"index", key.first}, {"seed", key.second}, {"score", score}});
        levels.push_back(row);
    }
    out["played"] = static_cast<int>(rows.size());
    // `lowest` starts at 1.0, which would look like a perfect result if nothing was played; the
    // report gives 0 in that case.
    out["lowest_score"] = rows.empty() ? 0.0 : lowest;
    out["below"] = below;
    out["levels"] = levels;
    // The report is written before any verdict is thrown, so it exists for failed runs too.
    if (!engine::Files::WriteText(o.report, out.dump(2) + "\n"))
        throw CommandError(1, "cannot write the report " + o.report);

    std::printf("Played %d of %d levels in %.1f s (%d jobs): lowest score %.3f, %d below %.2f\n",
                static_cast<int>(rows.size()), total, seconds, o.jobs, rows.empty() ? 0.0 : lowest,
                static_cast<int>(below.size()), o.minScore);
    // Missing levels are judged before low scores, so a run with both ends with code 1, not 4.
    if (!failed.empty() || static_cast<int>(rows.size()) < total)
        throw CommandError(1, "some levels were not played:\n" + failed);
    if (!below.empty())
        throw CommandError(4, std::to_string(below.size()) + " scores below the bar; see " + o.report);
    // Reached only when the run passed. Each throw above leaves the work folder in place, with the
    // logs that the failure lines name. Errors while deleting are ignored.
    std::error_code ec;
    fs::remove_all(work, ec);
}

}  // namespace

void AddQaLevelsCommand(CLI::App& app, const GlobalOptions& globals) {
    // CLI11 writes parsed values into this object after the function has returned. The copy of the
    // pointer in the callback keeps it alive until then.
    auto options = std::make_shared<QaOptions>();
    auto* cmd = app.add_subcommand("qa-levels", "Let the bot play every level position; report the scores");
    cmd->add_option("--from", options->from, "First level position")->capture_default_str();
    cmd->add_option("--to", options->to, "Last level position (default: the last level)");
    cmd->add_option("--seeds", options->seeds, "Seeds to play each level with, separated by commas")
        ->capture_default_str();
    cmd->add_option("--report", options->report, "Where the report goes (JSON)")->required();
    cmd->add_option("--jobs", options->jobs, "Game processes side by side")->capture_default_str();
    cmd->add_option("--chunk", options->chunk, "Level positions per game process")->capture_default_str();
    cmd->add_option("--min-score", options->minScore, "Scores below this fail the run")
        ->capture_default_str();
    cmd->callback([&globals, options] { QaLevels(globals, *options); });
}

}  // namespace author
