#include "engine/core/PlayerPrefs.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

PlayerPrefsState& State() {
    return Engine::Current().Get<PlayerPrefsState>();
}

}  // namespace

PlayerPrefsState::~PlayerPrefsState() = default;

void PlayerPrefsState::EnsureOpen() {
    if (!store_) {
        store_ = std::make_unique<PrefsStore>("");
        cache_.clear();
    }
}

bool PlayerPrefsState::Open(const std::string& dataDir) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (store_) SaveLocked();
    store_.reset();
    cache_.clear();
    pending_.clear();
    clearPending_ = false;
    openedOk_ = true;
    std::string path;
    if (!dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        if (ec) {
            Log::Error("PlayerPrefs: cannot make the data folder '{0}' ({1}); keeping preferences in memory",
                       dataDir, ec.message());
            openedOk_ = false;
        } else {
            path = (std::filesystem::path(dataDir) / PlayerPrefs::kFileName).string();
        }
    }
    commits_ = 0;
    store_ = std::make_unique<PrefsStore>(path);
    if (!path.empty() && !store_->persistent()) openedOk_ = false;
    if (auto rows = store_->ReadAll()) {
        for (PrefEntry& e : *rows) cache_.emplace(std::move(e.key), std::move(e.value));
    }
    return openedOk_;
}

void PlayerPrefsState::Set(std::string_view key, PrefValue value) {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureOpen();
    cache_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), PendingChange{std::move(value), std::nullopt});
}

void PlayerPrefsState::Add(std::string_view key, int delta) {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureOpen();
    auto saturated = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    const auto cached = cache_.find(key);
    const long long current =
        cached != cache_.end() && cached->second.index() == 0 ? std::get<0>(cached->second) : 0;
    cache_.insert_or_assign(std::string(key), PrefValue(std::in_place_index<0>, saturated(current + delta)));
    auto it = pending_.find(key);
    if (it == pending_.end()) {
        pending_.emplace(std::string(key), PendingChange{std::nullopt, delta});
    } else if (it->second.add) {
        *it->second.add += delta;
    } else {
        // A value written (or deleted) since the last save: the sum is known here.
        it->second = PendingChange{cache_.find(key)->second, std::nullopt};
    }
}

std::optional<PrefValue> PlayerPrefsState::Get(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureOpen();
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

void PlayerPrefsState::Delete(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureOpen();
    if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
    pending_.insert_or_assign(std::string(key), PendingChange{});
}

void PlayerPrefsState::DeleteAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureOpen();
    cache_.clear();
    pending_.clear();
    clearPending_ = true;
}

bool PlayerPrefsState::Save() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (batchDepth_ > 0) return true;  // the outermost Batch commits
    return SaveLocked();
}

void PlayerPrefsState::BeginBatch() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++batchDepth_;
}

void PlayerPrefsState::EndBatch() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (--batchDepth_ > 0) return;
    if (!pending_.empty() || clearPending_) SaveLocked();
}

int PlayerPrefsState::CommitCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return commits_;
}

bool PlayerPrefsState::SaveLocked() {
    if (!store_) return true;
    if (pending_.empty() && !clearPending_) {
        // Nothing to write: only pick up what other processes changed.
        if (auto rows = store_->ReadAll()) {
            cache_.clear();
            for (PrefEntry& e : *rows) cache_.emplace(std::move(e.key), std::move(e.value));
        }
        return true;
    }
    std::vector<PrefsStore::Change> changes;
    changes.reserve(pending_.size());
    for (const auto& [key, change] : pending_)
        changes.push_back(PrefsStore::Change{key, change.value, change.add});
    auto rows = store_->Commit(clearPending_, changes);
    if (!rows) return false;
    ++commits_;
    pending_.clear();
    clearPending_ = false;
    // What is stored now, our changes and those of other processes alike.
    cache_.clear();
    for (PrefEntry& e : *rows) cache_.emplace(std::move(e.key), std::move(e.value));
    return true;
}

std::vector<PrefEntry> PlayerPrefsState::Entries() {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureOpen();
    std::vector<PrefEntry> out;
    out.reserve(cache_.size());
    for (const auto& [key, value] : cache_) out.push_back(PrefEntry{key, value});
    return out;
}

std::string PlayerPrefsState::StorePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    return store_ && store_->persistent() ? store_->path() : std::string();
}

bool PlayerPrefsState::IsPersistent() {
    std::lock_guard<std::mutex> lock(mutex_);
    return store_ && store_->persistent();
}

bool PlayerPrefs::Open(const std::string& dataDir) {
    return State().Open(dataDir);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    State().Set(key, PrefValue(std::in_place_index<0>, value));
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    auto v = State().Get(key);
    return v && v->index() == 0 ? std::get<0>(*v) : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    State().Set(key, PrefValue(std::in_place_index<1>, value));
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    auto v = State().Get(key);
    return v && v->index() == 1 ? std::get<1>(*v) : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    State().Set(key, PrefValue(std::in_place_index<2>, std::string(value)));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto v = State().Get(key);
    return v && v->index() == 2 ? std::get<2>(*v) : std::string(defaultValue);
}

void PlayerPrefs::AddInt(std::string_view key, int delta) {
    State().Add(key, delta);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return State().Get(key).has_value();
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    State().Delete(key);
}
void PlayerPrefs::DeleteAll() {
    State().DeleteAll();
}
bool PlayerPrefs::Save() {
    return State().Save();
}
std::vector<PrefEntry> PlayerPrefs::Entries() {
    return State().Entries();
}
std::string PlayerPrefs::StorePath() {
    return State().StorePath();
}
bool PlayerPrefs::IsPersistent() {
    return State().IsPersistent();
}
int PlayerPrefs::CommitCount() {
    return State().CommitCount();
}

PlayerPrefs::Batch::Batch() : state_(&State()) {
    state_->BeginBatch();
}
PlayerPrefs::Batch::~Batch() {
    state_->EndBatch();
}

}  // namespace engine
