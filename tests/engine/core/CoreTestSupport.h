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
#include "tests/support/TempDir.h"

namespace coretest {

using TempDir = test::TempDir;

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
