#pragma once
// Small helpers for the leaf-service tests of engine/core: an engine per test and a
// temporary folder removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "tests/support/EngineTest.h"

namespace coretest {

/// A fresh folder under the system temp folder, removed on destruction.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "confetto-core-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

/// An Engine (in-memory store, seed 1, quiet) for each test.
using EngineFixture = test::EngineTest;

/// Options for an engine whose store lives in `dataDir`.
inline engine::EngineOptions WithDataDir(const std::string& dataDir, std::uint32_t seed = 1) {
    engine::EngineOptions o;
    o.seed = seed;
    o.dataDir = dataDir;
    return o;
}

}  // namespace coretest
