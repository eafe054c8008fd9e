#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/SingletonComponent.h"
#include "game/levels/ItemType.h"

namespace game {

/// Keeps the dates of the daily reward and works out at start-up whether today's gift is due.
///
/// Dates are instants on the universal clock, stored as ISO-8601 UTC text, and days are whole
/// 24-hour spans between instants: a change of time zone moves nothing. A clock set back before
/// the last claim grants nothing until it has passed that claim by a day again; the stored
/// dates are kept, so setting the clock back and forth never resets into a new gift.
class DailyRewardManager : public SingletonComponent<DailyRewardManager> {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    enum class RewardType : int { None = 0, Coins = 1, Diamonds = 2, Item = 3 };

    struct Reward {
        RewardType type = RewardType::None;
        ItemType item = ItemType::Background;
        int itemIndex = 0;
        int count = 0;

        static Reward None() { return {}; }
        bool operator==(const Reward&) const = default;
    };

    static constexpr const char* FIRST_LOGIN_KEY = "_DR_FIRST_LOGIN";
    static constexpr const char* LAST_LOGIN_KEY = "_DR_LAST_LOGIN";

    /// The reward of streak day 1, 2, 3...; the last repeats for longer streaks.
    std::vector<Reward> rewardsByDays;

    /// The device's clock (universal time).
    static TimePoint Now();
    /// Replaces the clock for this engine (tests); an empty function restores the system clock.
    static void SetClock(std::function<TimePoint()> clock);

    /// Start of the current streak: the stored date, else now (not stored).
    TimePoint FirstLoginDateTime();
    void SetFirstLoginDateTime(TimePoint t);
    /// The last claim: the stored date, else now (not stored).
    TimePoint LastLoginDateTime();
    void SetLastLoginDateTime(TimePoint t);
    /// Whole days from the start of the streak to now; read once per run.
    int DaysCount();
    /// Whole days since the last claim, worked out at start-up (0 when no gift is due).
    int DaysSinceLastLogin() const { return _DaysSinceLastLogin; }

    Reward GetRewardByDays(int days) const;
    /// The gift due today, or None.
    Reward GetTodaysReward();
    /// Today's gift was taken: the next one is due a day from now.
    void ResetDaysSinceLastLogin();

    /// "2026-12-23T15:04:05Z".
    static std::string FormatDate(TimePoint t);
    /// The instant of such a text, or nothing when it does not parse.
    static std::optional<TimePoint> ParseDate(const std::string& text);

protected:
    void Awake() override;

private:
    /// The stored date of `key`; an unreadable one counts as absent, with one warning.
    std::optional<TimePoint> Stored(const char* key);
    void Store(const char* key, TimePoint t);
    void CheckDates();

    std::optional<TimePoint> _FirstLoginDateTime;
    std::optional<TimePoint> _LastDateTime;
    std::optional<int> _DaysCount;
    int _DaysSinceLastLogin = 0;
};

}  // namespace game
