#pragma once
#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include "engine/core/Random.h"

namespace game {

/// A random picker that always draws among the values used least so far, so a run of draws
/// walks through every value before any repeats. Values may occur more than once in the pool.
template <class T>
class BetterRandom {
public:
    /// The pool, in insertion order.
    std::vector<T> values;

    BetterRandom() = default;
    /// Copies `objects` into the pool, each with a use count of 0.
    explicit BetterRandom(const std::vector<T>& objects) : values(objects), counts(objects.size(), 0) {}

    /// Number of values in the pool.
    int Count() const { return static_cast<int>(values.size()); }
    /// The value at position `i`.
    const T& Get(int i) const { return values[static_cast<std::size_t>(i)]; }

    /// One of the least used values (its count raised by 1); T{} on an empty pool.
    T Next() {
        int lowest = INT_MAX;
        for (int c : counts) lowest = std::min(lowest, c);
        std::vector<std::size_t> candidates;
        for (std::size_t i = 0; i < counts.size(); ++i)
            if (counts[i] == lowest) candidates.push_back(i);
        if (candidates.empty()) return T{};
        std::size_t pick = candidates[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(candidates.size())))];
        ++counts[pick];
        return values[pick];
    }

    /// `count` draws; without `allowRepeat` each place is redrawn (up to 101 more times) while
    /// it repeats an earlier one, so repeats remain only when the pool is too small.
    std::vector<T> Next(int count, bool allowRepeat) {
        std::vector<T> result;
        for (int i = 0; i < count; ++i) {
            T v = Next();
            if (!allowRepeat)
                for (int retry = 0; retry < kRetries && Contains(result, v); ++retry) v = Next();
            result.push_back(v);
        }
        return result;
    }

    /// A value not in `aa`, as far as 101 redraws allow.
    T NextExcept(const std::vector<T>& aa) {
        T v = Next();
        for (int retry = 0; retry < kRetries && Contains(aa, v); ++retry) v = Next();
        return v;
    }

    /// `count` values (at least one) where no value equals the one just before it, as far as
    /// 101 redraws per place allow.
    std::vector<T> NextCheckLast(int count) {
        std::vector<T> result{Next()};
        for (int i = 1; i < count; ++i) {
            T v = Next();
            for (int retry = 0; retry < kRetries && v == result.back(); ++retry) v = Next();
            result.push_back(v);
        }
        return result;
    }

    /// Removes, for each element of `list`, the first equal pool entry; others keep their counts.
    void Exclude(const std::vector<T>& list) {
        for (const T& v : list) {
            auto it = std::find(values.begin(), values.end(), v);
            if (it == values.end()) continue;
            auto at = it - values.begin();
            values.erase(it);
            counts.erase(counts.begin() + at);
        }
    }

    /// Removes the value at a random position (as Exclude does); the pool must not be empty.
    void ExcludeRandom() {
        T v = values[static_cast<std::size_t>(engine::Random::Range(0, Count()))];
        Exclude({v});
    }

    /// Removes random positions until at most `maxItemsCount` values remain.
    void Trim(int maxItemsCount) {
        while (!values.empty() && Count() > maxItemsCount) {
            auto at = engine::Random::Range(0, Count());
            values.erase(values.begin() + at);
            counts.erase(counts.begin() + at);
        }
    }

    /// Merges equal values in order of first occurrence, adding up their counts.
    void RemoveDuplicates() {
        std::vector<T> v;
        std::vector<int> c;
        for (std::size_t i = 0; i < values.size(); ++i) {
            auto it = std::find(v.begin(), v.end(), values[i]);
            if (it == v.end()) {
                v.push_back(values[i]);
                c.push_back(counts[i]);
            } else {
                c[static_cast<std::size_t>(it - v.begin())] += counts[i];
            }
        }
        values = std::move(v);
        counts = std::move(c);
    }

    /// Appends a value with count 0.
    void AddValue(const T& value) {
        values.push_back(value);
        counts.push_back(0);
    }

    /// Calls `callback` for each value in pool order.
    void ForEach(const std::function<void(const T&)>& callback) const {
        for (const T& v : values) callback(v);
    }
    /// Calls `callback` for each value with its position.
    void ForEach(const std::function<void(const T&, int)>& callback) const {
        for (std::size_t i = 0; i < values.size(); ++i) callback(values[i], static_cast<int>(i));
    }

protected:
    /// `counts[i]` is how many times `values[i]` has been drawn.
    std::vector<int> counts;

private:
    static constexpr int kRetries = 101;
    static bool Contains(const std::vector<T>& list, const T& v) {
        return std::find(list.begin(), list.end(), v) != list.end();
    }
};

}  // namespace game
