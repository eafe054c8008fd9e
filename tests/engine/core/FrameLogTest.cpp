#include "engine/core/FrameLog.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace {

// Spends a known time in Update, so its frame's line must show it in the right column.
class Sleeper : public engine::Component {
public:
    void Update() override { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }
};

std::vector<std::vector<double>> ReadRows(const std::string& path, std::string* header) {
    std::ifstream in(path);
    std::getline(in, *header);
    std::vector<std::vector<double>> rows;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<double> row;
        for (double v; fields >> v;) row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

class FrameLogTest : public test::EngineTest {};

TEST_F(FrameLogTest, WritesALinePerFrameWithWhereItsTimeWent) {
    test::TempDir dir;
    const std::string path = dir / "frames.txt";
    std::string error;
    ASSERT_TRUE(engine().Get<engine::FrameLog>().Open(path, &error)) << error;
    StepFrames(1);
    engine::GameObject::Create("Sleeper")->AddComponent<Sleeper>();
    StepFrames(2);
    engine_.reset();  // the last frame's line is written when the log closes

    std::string header;
    const auto rows = ReadRows(path, &header);
    EXPECT_EQ(header, "frame wall_ms loop_ms begin_ms load_ms fixed_ms update_ms render_ms ui_ms");
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 9u);
        EXPECT_EQ(rows[i][0], static_cast<double>(i));
        // Wall time runs from one frame's first hook to the next; the loop's own clock starts a
        // few microseconds before the hooks, so it may be ahead by that much.
        EXPECT_GE(rows[i][1] + 0.05, rows[i][2]) << "wall time covers the loop";
    }
    EXPECT_LT(rows[0][6], 4.0);
    EXPECT_GE(rows[2][6], 4.5) << "the sleep shows as update time";
}

TEST_F(FrameLogTest, AFileThatCannotBeWrittenIsRefusedWithItsReason) {
    std::string error;
    EXPECT_FALSE(engine().Get<engine::FrameLog>().Open("/nonexistent-folder/frames.txt", &error));
    EXPECT_NE(error.find("/nonexistent-folder/frames.txt"), std::string::npos) << error;
}

}  // namespace
