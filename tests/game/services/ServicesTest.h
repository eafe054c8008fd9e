#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/services/ServicesConfig.h"
#include "game/services/sdk/AnalyticsServices.h"
#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"

namespace test {

/// The game's services over a real data folder, so the analytics files can be read back.
class ServicesTest : public GameTest {
protected:
    void SetUp() override {
        tmp_ = std::make_unique<TempDir>("confetto-services");
        dir_ = tmp_->path();
        GameTest::SetUp();
    }
    void TearDown() override {
        GameTest::TearDown();
        tmp_.reset();
    }
    engine::EngineOptions Options() const override {
        auto o = GameTest::Options();
        o.dataDir = dir_.string();
        return o;
    }
    /// The events a service wrote so far, oldest first.
    std::vector<nlohmann::json> Events(const std::string& service) {
        game::AnalyticsServices::Get().writer().Flush(true);
        std::vector<nlohmann::json> events;
        std::ifstream in(dir_ / "analytics" / (service + ".jsonl"));
        for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
        return events;
    }
    /// Names of a service's events, leaving out the app activation.
    std::vector<std::string> Names(const std::string& service) {
        std::vector<std::string> names;
        for (auto& e : Events(service))
            if (e["name"] != "activate_app") names.push_back(e["name"]);
        return names;
    }
    static inline const std::vector<std::string> kServices = {"social", "attribution", "engine-analytics",
                                                              "app-analytics"};
    std::unique_ptr<TempDir> tmp_;
    std::filesystem::path dir_;
};

}  // namespace test
