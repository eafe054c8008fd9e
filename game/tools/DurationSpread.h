#pragma once
#include <array>
#include <cstdint>

namespace game {

/// Percentiles of many durations in fixed memory: a long bot run counts its frames in buckets
/// 0.5% wide instead of keeping every one, so its memory does not grow with the run.
class DurationSpread {
public:
    void Add(double ms);
    /// The `q` quantile (0 to 1), within half a bucket; 0 when nothing was added.
    double Percentile(double q) const;
    double max() const { return max_; }
    std::uint64_t count() const { return count_; }

private:
    static constexpr double kLowest = 0.001;  // ms; below counts as the lowest bucket
    static constexpr double kStep = 1.005;
    static constexpr int kBuckets = 4200;  // up to about 20 minutes
    std::array<std::uint64_t, kBuckets> buckets_{};
    std::uint64_t count_ = 0;
    double max_ = 0;
};

}  // namespace game
