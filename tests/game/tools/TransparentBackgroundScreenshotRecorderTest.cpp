/*
 * Checks that Compose recovers a pixel's colour and coverage from its values over black and over
 * white.
 */
#include "game/tools/TransparentBackgroundScreenshotRecorder.h"

#include <gtest/gtest.h>

namespace {

struct ComposeCase {
    const char* name;
    float black[3];
    float white[3];
    float colour[3];
    float alpha;
};

TEST(TransparentBackgroundScreenshotRecorderTest, CoverageComesFromTheTwoBackgrounds) {
    // The grey glass differs by 0.75 - 0.25 = 0.5 between backgrounds, so its coverage is 1 - 0.5
    // and its colour 0.25 / 0.5. Bare background has coverage 0 and must still give colour 0.
    const ComposeCase cases[] = {
        {"background", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 0.0f},
        {"opaque candy", {0.8f, 0.1f, 0.2f}, {0.8f, 0.1f, 0.2f}, {0.8f, 0.1f, 0.2f}, 1.0f},
        {"half-covering grey glass", {0.25f, 0.25f, 0.25f}, {0.75f, 0.75f, 0.75f}, {0.5f, 0.5f, 0.5f}, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float out[4];
        game::TransparentBackgroundScreenshotRecorder::Compose(c.black, c.white, out);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], c.colour[k], 1e-5f);
        EXPECT_NEAR(out[3], c.alpha, 1e-5f);
    }
}

}  // namespace
