#pragma once
// Small helpers for the leaf-service tests of engine/core: an engine per test and a
// temporary folder removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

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

/// Makes an Engine (in-memory store, seed 1, quiet) for each test.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { engine_ = std::make_unique<engine::Engine>(Options()); }
    void TearDown() override { engine_.reset(); }
    virtual engine::EngineOptions Options() const {
        engine::EngineOptions o;
        o.seed = 1;
        return o;
    }
    std::unique_ptr<engine::Engine> engine_;
};

/// Options for an engine whose store lives in `dataDir`.
inline engine::EngineOptions WithDataDir(const std::string& dataDir, std::uint32_t seed = 1) {
    engine::EngineOptions o;
    o.seed = seed;
    o.dataDir = dataDir;
    return o;
}

}  // namespace coretest
