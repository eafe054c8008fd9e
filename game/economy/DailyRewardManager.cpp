/*
 * Works out once, on Awake, whether a daily gift is due by comparing two stored instants, the
 * start of the streak and the last claim, with the current time. CheckDates leaves its verdict in
 * _DaysSinceLastLogin; GetTodaysReward gives a reward only while that is 1, and picks it by the
 * length of the streak. After a claim, ResetDaysSinceLastLogin has to be called to close the gift
 * and move the claim date on. Dates pass through FormatDate and ParseDate on their way to and from
 * PlayerPrefs, and are then cached in the object.
 */
#include "game/economy/DailyRewardManager.h"

#include <ctime>
#include <iomanip>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;

namespace {

struct ClockSlot {
    std::function<DailyRewardManager::TimePoint()> clock;
};
ClockSlot& Clock() {
    return engine::Engine::Current().Get<ClockSlot>();
}

int WholeDays(DailyRewardManager::TimePoint from, DailyRewardManager::TimePoint to) {
    // Both steps drop the remainder: 47 h 59 min becomes 47 hours, and 47 / 24 gives 1 day. A span
    // of -5 h also gives 0, so the result alone can't tell a clock set back from a fresh claim.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(to - from).count() / 24);
}

double Days(DailyRewardManager::TimePoint from, DailyRewardManager::TimePoint to) {
    return std::chrono::duration<double>(to - from).count() / 86400.0;
}

}  // namespace

DailyRewardManager::TimePoint DailyRewardManager::Now() {
    const auto& clock = Clock().clock;
    return clock ? clock() : std::chrono::system_clock::now();
}

void DailyRewardManager::SetClock(std::function<TimePoint()> clock) {
    Clock().clock = std::move(clock);
}

std::string DailyRewardManager::FormatDate(TimePoint t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    std::ostringstream out;
    out << std::put_time(&utc, "%Y-%m-%dT%H:%M:%SZ");
    return out.str();
}

std::optional<DailyRewardManager::TimePoint> DailyRewardManager::ParseDate(const std::string& text) {
    std::tm utc{};
    std::istringstream in(text);
    in >> std::get_time(&utc, "%Y-%m-%dT%H:%M:%SZ");
    // Text left over after the date makes it unreadable too, hence the check for the end of the
    // stream.
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    // timegm reads the fields as UTC and so reverses gmtime_r; mktime would shift the date by the
    // local time zone.
    const std::time_t secs = timegm(&utc);
    // -1 is timegm's error value, so the one real instant that shares it, a second before the
    // epoch, is refused as well.
    if (secs == static_cast<std::time_t>(-1)) return std::nullopt;
    const TimePoint t = std::chrono::system_clock::from_time_t(secs);
    // Only the form we write: a 13th month or a 99th hour must not roll over into a date.
    if (FormatDate(t) != text) return std::nullopt;
    return t;
}

std::optional<DailyRewardManager::TimePoint> DailyRewardManager::Stored(const char* key) {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    const std::string text = PlayerPrefs::GetString(key);
    if (auto t = ParseDate(text)) return t;
    engine::Log::Warning(
        "Daily reward: the stored date {0} = \"{1}\" does not read as a date; counted as none", key, text);
    PlayerPrefs::DeleteKey(key);  // warned once: the next start finds it absent
    return std::nullopt;
}

void DailyRewardManager::Store(const char* key, TimePoint t) {
    PlayerPrefs::SetString(key, FormatDate(t));
    PlayerPrefs::Save();
}

DailyRewardManager::TimePoint DailyRewardManager::FirstLoginDateTime() {
    // Cached on first use, so when no date is stored, later calls keep returning the same instant
    // instead of a moving "now".
    if (!_FirstLoginDateTime) _FirstLoginDateTime = Stored(FIRST_LOGIN_KEY).value_or(Now());
    return *_FirstLoginDateTime;
}

void DailyRewardManager::SetFirstLoginDateTime(TimePoint t) {
    _FirstLoginDateTime = t;
    Store(FIRST_LOGIN_KEY, t);
}

DailyRewardManager::TimePoint DailyRewardManager::LastLoginDateTime() {
    if (!_LastDateTime) _LastDateTime = Stored(LAST_LOGIN_KEY).value_or(Now());
    return *_LastDateTime;
}

void DailyRewardManager::SetLastLoginDateTime(TimePoint t) {
    _LastDateTime = t;
    Store(LAST_LOGIN_KEY, t);
}

int DailyRewardManager::DaysCount() {
    // The cached count does not follow a change of the start date; CheckDates clears it after it
    // moves the start.
    if (!_DaysCount) _DaysCount = WholeDays(FirstLoginDateTime(), Now());
    return *_DaysCount;
}

DailyRewardManager::Reward DailyRewardManager::GetRewardByDays(int days) const {
    if (days < 1 || rewardsByDays.empty()) return Reward::None();
    const std::size_t i = static_cast<std::size_t>(days - 1);
    // With 7 rewards, day 1 takes index 0 and day 9 asks for index 8, past the end, so it gets the
    // seventh.
    return i < rewardsByDays.size() ? rewardsByDays[i] : rewardsByDays.back();
}

DailyRewardManager::Reward DailyRewardManager::GetTodaysReward() {
    // 1 means that at start-up the last claim was at least 24 but under 48 hours old. 0 covers a
    // claim that is too recent and a gift already taken in this run.
    return _DaysSinceLastLogin == 1 ? GetRewardByDays(DaysCount()) : Reward::None();
}

void DailyRewardManager::ResetDaysSinceLastLogin() {
    // Zero closes the gift for this run, and the new date makes the next start count from this
    // claim. The start of the streak stays, so DaysCount goes on growing.
    _DaysSinceLastLogin = 0;
    SetLastLoginDateTime(Now());
}

void DailyRewardManager::Awake() {
    SingletonComponent<DailyRewardManager>::Awake();
    CheckDates();
}

void DailyRewardManager::CheckDates() {
    const TimePoint now = Now();
    const std::optional<TimePoint> first = Stored(FIRST_LOGIN_KEY);
    const std::optional<TimePoint> last = Stored(LAST_LOGIN_KEY);
    if (!first || !last) {
        // A first start (or dates that did not read): the streak starts now, the first gift
        // comes a day later. Both are stored together.
        engine::PlayerPrefs::Batch together;
        // If only the first date is lost, the last claim stands in for it: with a claim 30 hours
        // old, both spans come to 1 day and the day 1 reward is due. A last claim in the future is
        // not used as a start.
        if (!first) SetFirstLoginDateTime(last && *last < now ? *last : now);
        if (!last) SetLastLoginDateTime(now);
    }
    engine::Log::Info("First Login Date: {0}", FormatDate(FirstLoginDateTime()));
    engine::Log::Info("Last Login Date: {0}", FormatDate(LastLoginDateTime()));
    const TimePoint claim = LastLoginDateTime();
    if (claim > now) {
        // The clock runs behind the last claim: nothing is due until it has passed it again.
        engine::Log::Info("Daily reward: the clock is behind the last claim; nothing is due");
        _DaysSinceLastLogin = 0;
        return;
    }
    engine::Log::Info("Time Since Last Login: {0}", Days(claim, now));
    _DaysSinceLastLogin = WholeDays(claim, now);
    if (_DaysSinceLastLogin >= 2) {
        SetFirstLoginDateTime(now);
        _DaysCount.reset();
        _DaysSinceLastLogin = 0;
        engine::Log::Info("DID RESET!");
    }
}

}  // namespace game
