/*
 * Counts durations in logarithmic buckets and reads quantiles back by adding up the counts from
 * the smallest bucket.
 */
#include "game/tools/DurationSpread.h"

#include <algorithm>
#include <cmath>

namespace game {

void DurationSpread::Add(double ms) {
    // The negated test also turns away NaN, which `ms < 0` would let through.
    if (!(ms >= 0)) return;
    // A 10 ms duration is 1846.7 steps above the lowest, so it lands in bucket 1846, which
    // Percentile reads back as about 9.99 ms.
    const double steps = ms > kLowest ? std::log(ms / kLowest) / std::log(kStep) : 0.0;
    const int i = std::clamp(static_cast<int>(steps), 0, kBuckets - 1);
    ++buckets_[static_cast<std::size_t>(i)];
    ++count_;
    max_ = std::max(max_, ms);
}

double DurationSpread::Percentile(double q) const {
    if (count_ == 0) return 0;
    // The rank the exact percentile would take, counted from 1.
    const auto rank =
        std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::ceil(q * static_cast<double>(count_))));
    std::uint64_t seen = 0;
    for (int i = 0; i < kBuckets; ++i) {
        seen += buckets_[static_cast<std::size_t>(i)];
        // The middle of a bucket can lie above the largest duration added, so max_ caps it.
        if (seen >= rank) return std::min(max_, kLowest * std::pow(kStep, i + 0.5));
    }
    return max_;
}

}  // namespace game
