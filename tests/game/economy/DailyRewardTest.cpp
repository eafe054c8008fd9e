#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "game/economy/DailyRewardManager.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::PlayerPrefs;
using game::DailyRewardManager;
using Reward = DailyRewardManager::Reward;
using RewardType = DailyRewardManager::RewardType;
using std::chrono::hours;

// Real time runs on `real`; the device shows `real + skew` (a clock the player moved).
class DailyRewardTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        DailyRewardManager::SetClock([this] { return real + skew; });
    }
    void TearDown() override {
        if (const char* tz = saveTz.c_str(); !saveTz.empty())
            setenv("TZ", tz, 1);
        else
            unsetenv("TZ");
        tzset();
        EngineTest::TearDown();
    }
    // A start of the game: a fresh manager reads the store.
    DailyRewardManager* Launch() {
        if (manager) engine::DestroyImmediate(manager->gameObject());
        auto* go = engine::GameObject::Create("DailyRewardManager");
        go->SetActive(false);
        manager = go->AddComponent<DailyRewardManager>();
        for (int day = 1; day <= 3; ++day)
            manager->rewardsByDays.push_back({RewardType::Coins, {}, 0, day * 100});
        go->SetActive(true);
        return manager;
    }
    // Starts the game and takes the gift if one is due; true when one was granted.
    bool LaunchAndClaim() {
        Launch();
        if (manager->GetTodaysReward() == Reward::None()) return false;
        manager->ResetDaysSinceLastLogin();
        ++grants;
        return true;
    }
    void SetZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

    DailyRewardManager::TimePoint real = DailyRewardManager::ParseDate("2026-03-10T09:00:00Z").value();
    DailyRewardManager::TimePoint::duration skew{};
    DailyRewardManager* manager = nullptr;
    int grants = 0;
    std::string saveTz = std::getenv("TZ") ? std::getenv("TZ") : "";
};

TEST_F(DailyRewardTest, DatesAreStoredAsUniversalTimeAndReadBack) {
    const auto t = DailyRewardManager::ParseDate("2026-12-23T15:04:05Z");
    ASSERT_TRUE(t);
    EXPECT_EQ(DailyRewardManager::FormatDate(*t), "2026-12-23T15:04:05Z");
    for (const char* bad :
         {"", "12/23/2026 3:04:05 PM", "2026-12-23", "2026-12-23T15:04:05Zjunk", "2026-13-45T99:00:00Z"})
        EXPECT_FALSE(DailyRewardManager::ParseDate(bad)) << bad;
}

TEST_F(DailyRewardTest, AFirstStartOpensTheStreakAndTheFirstGiftComesADayLater) {
    Launch();
    EXPECT_EQ(manager->GetTodaysReward(), Reward::None());
    EXPECT_EQ(PlayerPrefs::GetString("_DR_LAST_LOGIN"), "2026-03-10T09:00:00Z");
    EXPECT_EQ(PlayerPrefs::GetString("_DR_FIRST_LOGIN"), "2026-03-10T09:00:00Z");
    real += hours(25);
    Launch();
    EXPECT_EQ(manager->GetTodaysReward().count, 100);
}

// Each row: the player claimed at real time 0 on day 1 of a streak begun 2 days earlier; then
// real time moves on by `realHours` and the device clock is off by `skewHours`; the game starts.
TEST_F(DailyRewardTest, NoClockCaseGrantsMoreThanOneGiftPerRealDay) {
    struct Case {
        const char* name;
        int realHours;
        int skewHours;
        const char* zone;
        bool grantsAtStart;
        /// Gifts after starting at once again and once more with the clock put right.
        int grantsInTotal;
    };
    const std::vector<Case> cases{
        {"same day", 5, 0, "UTC", false, 0},
        {"next day", 25, 0, "UTC", true, 1},
        {"two days later", 49, 0, "UTC", false, 0},  // a missed day restarts the streak
        {"clock back one day", 5, -24, "UTC", false, 0},
        {"clock back a year", 5, -24 * 365, "UTC", false, 0},
        {"clock back one day, a real day later", 25, -24, "UTC", false, 1},
        {"zone +14 h the same day", 5, 0, "Pacific/Kiritimati", false, 0},
        {"zone -12 h the same day", 5, 0, "Etc/GMT+12", false, 0},
        {"zone +14 h the next day", 25, 0, "Pacific/Kiritimati", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        grants = 0;
        const auto start = real;
        PlayerPrefs::SetString("_DR_FIRST_LOGIN", DailyRewardManager::FormatDate(real - hours(48)));
        PlayerPrefs::SetString("_DR_LAST_LOGIN", DailyRewardManager::FormatDate(real));
        SetZone(c.zone);
        real += hours(c.realHours);
        skew = hours(c.skewHours);
        EXPECT_EQ(LaunchAndClaim(), c.grantsAtStart);
        LaunchAndClaim();
        skew = {};
        LaunchAndClaim();
        LaunchAndClaim();
        EXPECT_EQ(grants, c.grantsInTotal);
        EXPECT_LE(grants, c.realHours / 24) << "more gifts than real days";
        real = start;
        skew = {};
    }
}

TEST_F(DailyRewardTest, ADayOfPlayWithTheClockMovedBackAndForthGivesOneGift) {
    Launch();  // the streak begins
    real += hours(24);
    EXPECT_TRUE(LaunchAndClaim());
    // The same real day: the player tries the clock a day back, a year back, then forward again.
    for (int skewH : {-24, -24 * 365, 0, 3, -1}) {
        skew = hours(skewH);
        real += hours(1);
        EXPECT_FALSE(LaunchAndClaim()) << "skew " << skewH;
    }
    skew = {};
    real += hours(20);  // a real day since the claim
    EXPECT_TRUE(LaunchAndClaim());
    EXPECT_EQ(grants, 2);
}

TEST_F(DailyRewardTest, AClockBehindTheClaimGrantsOnlyOnceItHasPassedItByADay) {
    PlayerPrefs::SetString("_DR_FIRST_LOGIN", DailyRewardManager::FormatDate(real - hours(24)));
    PlayerPrefs::SetString("_DR_LAST_LOGIN", DailyRewardManager::FormatDate(real));
    skew = -hours(30);
    real += hours(26);  // the device shows 4 h before the claim
    EXPECT_FALSE(LaunchAndClaim());
    EXPECT_EQ(PlayerPrefs::GetString("_DR_LAST_LOGIN"), "2026-03-10T09:00:00Z") << "the claim is kept";
    skew = {};
    EXPECT_TRUE(LaunchAndClaim());
}

TEST_F(DailyRewardTest, AStoredDateThatDoesNotParseCountsAsNoClaimWithOneWarning) {
    PlayerPrefs::SetString("_DR_FIRST_LOGIN", "03/08/2026 09:00:00");
    PlayerPrefs::SetString("_DR_LAST_LOGIN", "garbage");
    engine::Log::Clear();
    EXPECT_FALSE(LaunchAndClaim());
    EXPECT_EQ(engine::Log::CountContaining("does not read as a date"), 2u);  // one line per key
    EXPECT_EQ(PlayerPrefs::GetString("_DR_LAST_LOGIN"), "2026-03-10T09:00:00Z");
    EXPECT_FALSE(LaunchAndClaim());
    EXPECT_EQ(engine::Log::CountContaining("does not read as a date"), 2u) << "warned once";
}

TEST_F(DailyRewardTest, TheStreakPicksItsDayAndRepeatsTheLastEntry) {
    PlayerPrefs::SetString("_DR_FIRST_LOGIN", DailyRewardManager::FormatDate(real - hours(3 * 24 + 2)));
    PlayerPrefs::SetString("_DR_LAST_LOGIN", DailyRewardManager::FormatDate(real - hours(30)));
    Launch();
    EXPECT_EQ(manager->GetTodaysReward().count, 300);  // day 3
    EXPECT_EQ(manager->GetRewardByDays(0), Reward::None());
    EXPECT_EQ(manager->GetRewardByDays(9).count, 300);
    PlayerPrefs::SetString("_DR_LAST_LOGIN", DailyRewardManager::FormatDate(real - hours(47)));
    Launch();
    EXPECT_NE(manager->GetTodaysReward(), Reward::None());
}

}  // namespace
