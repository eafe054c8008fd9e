#pragma once
#include <filesystem>
#include <string>

#include "apps/author/Commands.h"

namespace author {

/// Shared set-up of the authoring runs that split the level list over game processes.
class LevelRun {
public:
    /// Loads the content into the live engine and checks the range and the split; returns the
    /// last level index (`to` < 0 means the last level). Throws CommandError on bad input.
    static int CheckedRange(const GlobalOptions& globals, int from, int to, int jobs, int chunk);
    /// A new private temporary folder named after `name` for the processes' stores and logs.
    static std::filesystem::path MakeWorkFolder(const std::string& name);
};

}  // namespace author
