/*
 * Prepares a run that is split over several game processes: one function loads the content and
 * settles which levels to play, the other makes the folder the processes work in. Both report
 * trouble by throwing CommandError, so callers use the results unchecked.
 */
#include "apps/author/LevelRun.h"

#include <stdlib.h>
#include <unistd.h>

#include "game/content/ContentLibrary.h"
#include "game/levels/LevelSet.h"

namespace author {

int LevelRun::CheckedRange(const GlobalOptions& globals, int from, int to, int jobs, int chunk) {
    auto& library = game::ContentLibrary::Get();
    std::string error;
    if (!library.Load(globals.contentDir, error)) throw CommandError(3, error);
    const int count = static_cast<int>(library.levelSet().levels.size());
    // With 400 levels, a `to` of -1 gives 399. An empty list gives -1, which the `from > last`
    // test below then rejects.
    const int last = to < 0 ? count - 1 : to;
    if (from < 0 || last >= count || from > last)
        throw CommandError(2, "--from/--to must lie within 0.." + std::to_string(count - 1));
    if (jobs < 1 || chunk < 1) throw CommandError(2, "--jobs and --chunk must be at least 1");
    return last;
}

std::filesystem::path LevelRun::MakeWorkFolder(const std::string& name) {
    // The processes' stores are thrown away: in memory (tmpfs) their saves wait for no disk.
    std::error_code ec;
    const std::string base =
        std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/confetto-" + name + "-XXXXXX";
    // mkdtemp replaces the six X characters inside `pattern` itself, so afterwards the string
    // holds the real folder name.
    if (!mkdtemp(pattern.data())) throw CommandError(1, "cannot make a temporary folder");
    return pattern;
}

}  // namespace author
