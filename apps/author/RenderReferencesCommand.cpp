// confetto-author render-references: the picture of every level's finished jar, made by
// headless game processes side by side.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "apps/author/Commands.h"
#include "apps/author/LevelRun.h"
#include "apps/author/ProcessPool.h"
#include "apps/author/ProgressBar.h"
#include "engine/core/Engine.h"
#include "game/content/ContentLibrary.h"
#include "game/levels/LevelSet.h"
#include "game/tools/ReferencePictures.h"

namespace author {
namespace {

namespace fs = std::filesystem;

struct ReferenceOptions {
    std::string out = game::ReferencePictures::DefaultDir();
    int from = 0;
    int to = -1;
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string size = "540x960";
    /// Levels one game process photographs before the next one starts.
    int chunk = 20;
    /// Also the one-jar challenge puzzles ("ChallengeLevels/Level{N}.png").
    bool challenges = true;
};

// Splits the level range over game processes, counts progress by the picture files that appear,
// and succeeds only when each level has a picture and no job failed. Unlike a count of finished
// jobs, this moves forward while a process is still working.
void RenderReferences(const GlobalOptions& globals, const ReferenceOptions& o) {
    engine::EngineOptions engineOptions;
    engineOptions.logToConsole = false;
    // Must exist before CheckedRange, which loads the content into the live engine.
    engine::Engine engine(engineOptions);
    const int last = LevelRun::CheckedRange(globals, o.from, o.to, o.jobs, o.chunk);

    std::error_code ec;
    // An existing folder is not an error here. Making it before the jobs start turns a bad output
    // path into one clear message.
    fs::create_directories(fs::path(o.out) / "Levels", ec);
    if (ec) throw CommandError(1, "cannot make '" + o.out + "': " + ec.message());
    const fs::path work = LevelRun::MakeWorkFolder("references");

    const std::string game = (fs::path(ProcessPool::ProgramDir()) / "confetto").string();
    std::vector<ProcessPool::Job> jobs;
    // Levels 40 to 99 with a chunk of 20 become 40-59, 60-79 and 80-99. The first level also names
    // the job's store and log, and is unique within the run.
    for (int a = o.from; a <= last; a += o.chunk) {
        const int b = std::min(last, a + o.chunk - 1);
        const std::string name = "job-" + std::to_string(a);
        // Each process keeps its progress in a store of its own.
        jobs.push_back({{game, "--headless", "--render-references", o.out, "--render-range",
                         std::to_string(a) + ":" + std::to_string(b), "--data-dir", (work / name).string(),
                         "--seed", "1", "--size", o.size, "--content-dir", globals.contentDir},
                        (work / (name + ".log")).string(),
                        "levels " + std::to_string(a) + "-" + std::to_string(b)});
    }
    if (o.challenges) {
        // The puzzles go in one more job, whatever the level range. It shares the process limit
        // with the level jobs.
        jobs.push_back({{game, "--headless", "--render-references", o.out, "--render-challenges",
                         "--data-dir", (work / "challenges").string(), "--seed", "1", "--size", o.size,
                         "--content-dir", globals.contentDir},
                        (work / "challenges.log").string(),
                        "the challenge puzzles"});
    }
    // Old pictures of the range go first, so progress counts only new ones.
    for (int i = o.from; i <= last; ++i)
        fs::remove(game::ReferencePictures::FileFor(o.out, game::ReferencePictures::LevelResource(i)), ec);

    // Covers the levels only. The challenge pictures are not counted, so trouble with them shows
    // up through the job's failure line alone.
    const int total = last - o.from + 1;
    ProgressBar bar("Rendering levels", total);
    // Slot i stands for level from + i: with `from` at 40, slot 0 is level 40. A slot once set is
    // not looked up on disk again, so later ticks have fewer files to check.
    std::vector<bool> seen(static_cast<std::size_t>(total), false);
    int done = 0;
    auto countNew = [&] {
        for (int i = 0; i < total; ++i) {
            if (seen[static_cast<std::size_t>(i)]) continue;
            // The overload with an error code keeps a failed lookup from throwing out of the tick;
            // the level is simply tried again next time.
            if (fs::exists(game::ReferencePictures::FileFor(
                               o.out, game::ReferencePictures::LevelResource(o.from + i)),
                           ec)) {
                seen[static_cast<std::size_t>(i)] = true;
                ++done;
            }
        }
        bar.Update(done);
    };
    const auto start = std::chrono::steady_clock::now();
    // Run calls the tick once more after the last child has ended, so `done` is final when it
    // returns and pictures finished since the previous tick are included.
    const std::string failed = ProcessPool(o.jobs).Run(jobs, countNew);
    bar.Done();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The max avoids a division by zero when no picture was made.
    std::printf("Rendered %d of %d levels into %s in %.1f s (%.3f s a level, %d jobs)\n", done, total,
                o.out.c_str(), seconds, seconds / std::max(1, done), o.jobs);
    // Both checks are needed: a process can exit with an error after its last picture, or exit
    // normally with one missing. The throw keeps the work folder and its logs.
    if (done < total || !failed.empty()) throw CommandError(1, "some levels were not rendered:\n" + failed);
    fs::remove_all(work, ec);
}

}  // namespace

void AddRenderReferencesCommand(CLI::App& app, const GlobalOptions& globals) {
    // Shared with the callback, since the options are filled during the parse, when this function
    // is long over.
    auto options = std::make_shared<ReferenceOptions>();
    auto* cmd = app.add_subcommand("render-references", "Render the picture of every level's finished jar");
    cmd->add_option("--out", options->out, "Folder the pictures go to (Levels/Level{N}.png)")
        ->capture_default_str();
    cmd->add_option("--from", options->from, "First level index")->capture_default_str();
    cmd->add_option("--to", options->to, "Last level index (default: the last level)");
    cmd->add_option("--jobs", options->jobs, "Game processes side by side")->capture_default_str();
    cmd->add_option("--size", options->size, "Screen of each process, WxH; the pictures are W pixels square")
        ->capture_default_str();
    cmd->add_option("--chunk", options->chunk, "Levels per game process")->capture_default_str();
    // The leading "!" makes this a negative flag: giving it stores false in `challenges`, which is
    // true otherwise.
    cmd->add_flag("!--no-challenges", options->challenges, "Leave out the challenge puzzles");
    cmd->callback([&globals, options] { RenderReferences(globals, *options); });
}

}  // namespace author
