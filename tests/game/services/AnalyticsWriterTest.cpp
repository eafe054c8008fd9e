/*
 * Exercises the writer behind the analytics files at its limits: rotation at the size cap, a
 * folder that cannot be made and a disk that is full. Flush(true) comes before each check so that
 * appended events have been dealt with by then.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/sdk/AnalyticsWriter.h"
#include "tests/game/services/ServicesTest.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

class AnalyticsWriterTest : public test::ServicesTest {};

TEST_F(AnalyticsWriterTest, FilesRotateAtTheCapAndOnlyFiveAreKept) {
    AnalyticsWriter writer((dir_ / "rot").string());
    const std::string pad(1000, 'x');
    // Each line is over 1000 bytes, so the loop writes more than 6 MB. That has to fill kKeptFiles
    // files; raising the cap or the number kept may need more events.
    for (int i = 0; i < 6000; ++i) writer.Append("svc", i, "e", {{"pad", pad}, {"i", i}});
    writer.Flush(true);
    int files = 0;
    for (auto& e : fs::directory_iterator(dir_ / "rot")) {
        ++files;
        EXPECT_LE(fs::file_size(e.path()), AnalyticsWriter::kMaxFileBytes) << e.path();
    }
    EXPECT_EQ(files, AnalyticsWriter::kKeptFiles);
    // The live file holds the newest events, each a whole line.
    std::ifstream in(writer.FilePath("svc"));
    std::string line, last;
    while (std::getline(in, line)) last = line;
    // A line cut short by rotation would make parse throw, and 5999 is the last index written.
    EXPECT_EQ(nlohmann::json::parse(last)["params"]["i"], 5999);
    EXPECT_FALSE(engine::Log::Contains("Analytics:"));
}

TEST_F(AnalyticsWriterTest, UnwritableFolderCostsOneWarning) {
    // A file where the folder should be: it can be neither made nor written, even by root.
    std::ofstream(dir_ / "analytics") << "in the way";
    for (int i = 0; i < 50; ++i) AnalyticsManager::SendEvent("e", "k", std::to_string(i));
    // Flushing between the rounds makes the first failure happen before the second round starts,
    // so the single warning covers both.
    AnalyticsServices::Get().writer().Flush(true);
    for (int i = 0; i < 50; ++i) AnalyticsManager::SendEvent("e");
    AnalyticsServices::Get().writer().Flush(true);
    EXPECT_EQ(engine::Log::CountContaining("Analytics: cannot write"), 1u);
}

TEST_F(AnalyticsWriterTest, FullDiskCostsOneWarning) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    fs::create_directories(dir_ / "full");
    // Opening this device succeeds but writing to it fails for lack of space, which gives a full
    // disk without filling one.
    fs::create_symlink("/dev/full", dir_ / "full" / "svc.jsonl");
    AnalyticsWriter writer((dir_ / "full").string());
    for (int i = 0; i < 100; ++i) writer.Append("svc", i, "e", nlohmann::ordered_json::object());
    writer.Flush(true);
    writer.Append("svc", 1, "e", nlohmann::ordered_json::object());
    writer.Flush(true);
    EXPECT_EQ(engine::Log::CountContaining("Analytics: cannot write"), 1u);
}

}  // namespace
