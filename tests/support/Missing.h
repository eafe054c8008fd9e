#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace test {

/// True when the CI script runs the tests (CONFETTO_CI=1): there GL, the built binaries and the
/// rendered assets are part of the install, so a missing one is a broken step, not a skip.
inline bool UnderCi() {
    const char* ci = std::getenv("CONFETTO_CI");
    return ci && *ci && std::strcmp(ci, "0") != 0;
}

}  // namespace test

/// Skips the test because something it needs (GL, a binary, a rendered asset) is not here, or
/// fails it under CI. Stream the reason into it: `if (!gl) CONFETTO_MISSING() << "no GL";`
#define CONFETTO_MISSING()                                    \
    return GTEST_MESSAGE_(                                    \
        ::test::UnderCi() ? "missing under CONFETTO_CI" : "", \
        ::test::UnderCi() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip)
