/*
 * Keeps preferences in memory and writes them to a PrefsStore in single transactions. The static
 * PlayerPrefs calls go to the PlayerPrefsState of the current engine, which guards two maps with
 * one mutex: cache_ answers reads, pending_ holds at most one change per key. SaveLocked turns
 * pending_ into one Commit and refills cache_ from the rows it returns. A failed commit leaves
 * pending_ untouched and sets retry_, which EndFrame acts on. Methods ending in Locked expect the
 * caller to hold the mutex.
 */
#include "engine/core/PlayerPrefs.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

/// How long the save at quit waits for a busy store; the run is over, a frame is not at stake.
constexpr int kQuitWaitMs = 1000;

PlayerPrefsState& State() {
    return Engine::Current().Get<PlayerPrefsState>();
}

/// Fault injection for the kill tests: CONFETTO_KILL_AFTER_COMMIT=N kills the process right
/// after its Nth commit, once that commit is in the main file.
int KillAfterCommit() {
    static const int n = [] {
        const char* v = std::getenv("CONFETTO_KILL_AFTER_COMMIT");
        return v ? std::atoi(v) : 0;
    }();
    // commits_ is at least 1 when compared with this, so -1 never matches and the kill stays off
    // when the variable is unset, zero or not a number.
    return n > 0 ? n : -1;
}

/// Prints what the commit stored, in the form of `confetto-author prefs dump`, then dies.
[[noreturn]] void DumpAndKill(const std::vector<PrefEntry>& rows) {
    std::string out = "-- committed --\n";
    // Tabs separate the columns and newlines the rows, so both are escaped inside keys and values,
    // as is the backslash that introduces an escape.
    auto escaped = [](const std::string& text) {
        std::string e;
        for (const char c : text) {
            if (c == '\\')
                e += "\\\\";
            else if (c == '\t')
                e += "\\t";
            else if (c == '\n')
                e += "\\n";
            else if (c == '\r')
                e += "\\r";
            else
                e += c;
        }
        return e;
    };
    for (const PrefEntry& e : rows)
        out += escaped(e.key) + '\t' + PrefTypeName(e.type()) + '\t' + escaped(PrefValueText(e.value)) + '\n';
    out += "-- end --\n";
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
    // SIGKILL cannot be caught, so no destructor or exit handler gets to save anything; that is
    // why stderr is flushed first.
    std::raise(SIGKILL);
    std::abort();
}

const char* TypeWord(const PrefValue& v) {
    // The cast relies on the variant's alternatives standing in the same order as the values of
    // PrefType.
    return PrefTypeName(static_cast<PrefType>(v.index()));
}

}  // namespace

PlayerPrefsState::~PlayerPrefsState() {
    // The engine may already be gone when this state is destroyed, so it is asked for only if it
    // exists.
    if (hooked_ && Engine::Exists()) Engine::Current().RemoveHooks(this);
}

// Lets keys be read and written before Open by creating a store in memory. A later Open replaces
// that store and starts from what the new one holds.
void PlayerPrefsState::EnsureOpen() {
    if (!store_) {
        store_ = std::make_unique<PrefsStore>("");
        cache_.clear();
    }
}

// Moves keys and values out of `rows`, so the caller must be done with them.
void PlayerPrefsState::Reload(std::vector<PrefEntry>& rows) {
    cache_.clear();
    for (PrefEntry& e : rows) cache_.emplace(std::move(e.key), std::move(e.value));
    // What is still pending stays visible over what the store holds.
    for (const auto& [key, change] : pending_) {
        if (change.add) {
            const auto it = cache_.find(key);
            const long long base =
                it != cache_.end() && it->second.index() == 0 ? std::get<0>(it->second) : 0;
            cache_.insert_or_assign(
                key, PrefValue(std::in_place_index<0>, static_cast<int>(std::clamp<long long>(
                                                           base + *change.add, INT_MIN, INT_MAX))));
        } else if (change.value) {
            cache_.insert_or_assign(key, *change.value);
        } else {
            cache_.erase(key);
        }
    }
}

bool PlayerPrefsState::Open(const std::string& dataDir, const PrefsOpenOptions& options) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The old store gets its pending changes before it is closed, and it is closed before the
    // state is reset and the new one opened.
    if (store_) SaveLocked();
    store_.reset();
    cache_.clear();
    pending_.clear();
    clearPending_ = false;
    openedOk_ = true;
    retry_ = false;
    failureLogged_ = false;
    commits_ = 0;
    commitsSinceBackup_ = 0;
    options_ = options;
    wrongTypeWarned_.clear();
    if (!hooked_ && Engine::Exists()) {
        Engine::Current().AddHooks(this);
        hooked_ = true;
    }
    std::string path;
    if (!dataDir.empty()) {
        std::error_code ec;
        if (!options.readOnly) std::filesystem::create_directories(dataDir, ec);
        // ec stays clear in read-only mode, where no folder is made. On an error path stays empty,
        // which makes the store below an in-memory one.
        if (ec) {
            Log::Error("PlayerPrefs: cannot make the data folder '{0}' ({1}); keeping preferences in memory",
                       dataDir, ec.message());
            openedOk_ = false;
        } else {
            path = (std::filesystem::path(dataDir) / PlayerPrefs::kFileName).string();
        }
    }
    // Opening may wait for a writer (a fresh file is set up in a transaction); saves may not.
    store_ = std::make_unique<PrefsStore>(
        path, std::max(options.commitWaitMs, kQuitWaitMs),
        options.readOnly ? PrefsStore::Access::ReadOnly : PrefsStore::Access::ReadWrite);
    store_->SetBusyTimeout(options.commitWaitMs);
    // An empty dataDir asks for a store in memory, so lacking a file counts as a failure only when
    // a folder was given.
    if (!dataDir.empty() && (!store_->persistent() || !store_->writable())) openedOk_ = false;
    if (auto rows = store_->ReadAll()) Reload(*rows);
    return openedOk_;
}

void PlayerPrefsState::Set(std::string_view key, PrefValue value) {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureOpen();
    // The cache takes a copy first because the next line moves the value away. The new entry
    // replaces any earlier pending addition or delete of the same key.
    cache_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), PendingChange{std::move(value), std::nullopt});
}

void PlayerPrefsState::Add(std::string_view key, int delta) {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureOpen();
    const auto cached = cache_.find(key);
    // Summing in long long keeps the addition from overflowing before the clamp: 2147483640 + 10
    // becomes 2147483647.
    const long long current =
        cached != cache_.end() && cached->second.index() == 0 ? std::get<0>(cached->second) : 0;
    const int sum = static_cast<int>(std::clamp<long long>(current + delta, INT_MIN, INT_MAX));
    cache_.insert_or_assign(std::string(key), PrefValue(std::in_place_index<0>, sum));
    auto it = pending_.find(key);
    if (it == pending_.end()) {
        // Only the delta is kept, so that the commit can apply it to whatever the store holds by
        // then. Adding 3 and then 4 leaves one pending addition of 7, while setting 10 and then
        // adding 5 leaves the plain value 15.
        pending_.emplace(std::string(key), PendingChange{std::nullopt, delta});
    } else if (it->second.add) {
        *it->second.add += delta;
    } else {
        // A value written (or deleted) since the last save: the sum is known here.
        it->second = PendingChange{PrefValue(std::in_place_index<0>, sum), std::nullopt};
    }
}

std::optional<PrefValue> PlayerPrefsState::Get(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureOpen();
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

void PlayerPrefsState::WarnWrongType(std::string_view key, const PrefValue& found, const char* wanted) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the first wrong-typed read of a key gets past here. The lock ends with this block,
        // so logging runs without it.
        if (!wrongTypeWarned_.emplace(key).second) return;
    }
    Log::Warning(
        "PlayerPrefs: '{0}' is stored as {1}, not as {2}; reading the default and keeping the stored value",
        key, TypeWord(found), wanted);
}

void PlayerPrefsState::Delete(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureOpen();
    if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
    // A change with neither value nor addition means delete. It is recorded even when the cache
    // lacks the key, because another process may have stored it meanwhile.
    pending_.insert_or_assign(std::string(key), PendingChange{});
}

void PlayerPrefsState::DeleteAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureOpen();
    cache_.clear();
    // Earlier changes would be wiped by the clear anyway. Those made from now on are applied after
    // it, so an addition then starts from 0.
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
    // Unlike Save, a batch that changed nothing does not read the store again.
    if (!pending_.empty() || clearPending_) SaveLocked();
}

void PlayerPrefsState::EndFrame() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Changes nobody asked to save are not written here; retry_ is set only by a commit that
    // failed. An open batch holds the retry back so that half of it is not stored.
    if (retry_ && batchDepth_ == 0) SaveLocked();
}

// The mutex is not recursive, so code already holding it must call this and not Save, which would
// lock it again.
bool PlayerPrefsState::SaveLocked() {
    if (!store_) return true;
    if (pending_.empty() && !clearPending_) {
        // Nothing to write: only pick up what other processes changed.
        if (auto rows = store_->ReadAll()) Reload(*rows);
        return true;
    }
    if (!store_->writable()) {
        retry_ = false;  // logged once when the store was opened; nothing to retry
        return false;
    }
    std::vector<PrefsStore::Change> changes;
    changes.reserve(pending_.size());
    for (const auto& [key, change] : pending_)
        changes.push_back(PrefsStore::Change{key, change.value, change.add});
    // Commit returns the rows as they stand at the end of its transaction, so the cache is
    // refreshed without a second read.
    auto rows = store_->Commit(clearPending_, changes);
    if (!rows) {
        retry_ = true;
        // A locked store can fail on every frame; this logs the first failure of a streak, and a
        // later success resets the flag.
        if (!failureLogged_) {
            failureLogged_ = true;
            Log::Error("PlayerPrefs: saving to '{0}' failed: {1}; keeping {2} changes and retrying",
                       store_->path().empty() ? std::string("memory") : store_->path(), store_->lastError(),
                       UnsavedLocked());
        }
        return false;
    }
    if (failureLogged_) Log::Info("PlayerPrefs: saved the kept changes to '{0}'", store_->path());
    retry_ = false;
    failureLogged_ = false;
    pending_.clear();
    clearPending_ = false;
    ++commits_;
    ++commitsSinceBackup_;
    // The main file holds every save, so a copy of it without the WAL is whole.
    store_->Checkpoint(false);
    // This has to come before Reload, which empties the strings in rows.
    if (KillAfterCommit() == commits_) DumpAndKill(*rows);
    Reload(*rows);
    return true;
}

void PlayerPrefsState::SecureLocked(bool wait) {
    if (!store_ || !store_->persistent() || !store_->writable()) return;
    store_->Checkpoint(wait);
    // Without new commits the copy is current and is left alone, but a missing copy is still made.
    // The counter returns to 0 only when the backup succeeds, so a failed one is tried again next
    // time.
    if (commitsSinceBackup_ == 0 && std::filesystem::exists(store_->path() + PrefsStore::kBackupSuffix))
        return;
    if (store_->Backup(store_->path() + PrefsStore::kBackupSuffix))
        commitsSinceBackup_ = 0;
    else
        Log::Warning("PlayerPrefs: could not refresh the last good copy: {0}", store_->lastError());
}

void PlayerPrefsState::OnBackground() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Inside a batch the save is left to the end of that batch; only what was committed before it
    // is secured.
    if (batchDepth_ == 0) SaveLocked();
    SecureLocked(false);
}

bool PlayerPrefsState::Flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!store_) return true;
    // Waits at least one second for a busy store; the usual timeout is put back below because the
    // state may go on being used.
    store_->SetBusyTimeout(std::max(options_.commitWaitMs, kQuitWaitMs));
    if (UnsavedLocked() > 0) SaveLocked();
    if (UnsavedLocked() == 0) SecureLocked(false);  // a store that refused the save would refuse this too
    store_->SetBusyTimeout(options_.commitWaitMs);
    const int unsaved = UnsavedLocked();
    // A store in memory has no file to lose changes from, so it counts as flushed.
    if (unsaved == 0 || store_->path().empty()) return true;
    Log::Error("PlayerPrefs: {0} changes could not be saved to '{1}' ({2}) and are lost", unsaved,
               store_->path(), store_->writable() ? store_->lastError() : store_->problem());
    // Said once: later saves of this run stay quiet.
    pending_.clear();
    clearPending_ = false;
    retry_ = false;
    return false;
}

int PlayerPrefsState::UnsavedCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return UnsavedLocked();
}

int PlayerPrefsState::CommitCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return commits_;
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

bool PlayerPrefsState::IsWritable() {
    std::lock_guard<std::mutex> lock(mutex_);
    return store_ && store_->writable();
}

bool PlayerPrefs::Open(const std::string& dataDir, const PrefsOpenOptions& options) {
    return State().Open(dataDir, options);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    // The alternative is chosen by index: 0 is int, 1 is float and 2 is string, which the getters
    // test in turn.
    State().Set(key, PrefValue(std::in_place_index<0>, value));
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    auto v = State().Get(key);
    // A missing key gives the default silently. A value of another type also gives the default,
    // without conversion, and is reported once.
    if (!v) return defaultValue;
    if (v->index() == 0) return std::get<0>(*v);
    State().WarnWrongType(key, *v, "int");
    return defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    State().Set(key, PrefValue(std::in_place_index<1>, value));
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    auto v = State().Get(key);
    if (!v) return defaultValue;
    if (v->index() == 1) return std::get<1>(*v);
    State().WarnWrongType(key, *v, "float");
    return defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    State().Set(key, PrefValue(std::in_place_index<2>, std::string(value)));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto v = State().Get(key);
    if (!v) return std::string(defaultValue);
    if (v->index() == 2) return std::get<2>(*v);
    State().WarnWrongType(key, *v, "string");
    return std::string(defaultValue);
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
void PlayerPrefs::OnBackground() {
    State().OnBackground();
}
bool PlayerPrefs::Flush() {
    return State().Flush();
}
int PlayerPrefs::UnsavedCount() {
    return State().UnsavedCount();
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
bool PlayerPrefs::IsWritable() {
    return State().IsWritable();
}
int PlayerPrefs::CommitCount() {
    return State().CommitCount();
}

// The batch keeps a pointer to the state it began on, so begin and end count on the same object,
// which must outlive the batch.
PlayerPrefs::Batch::Batch() : state_(&State()) {
    state_->BeginBatch();
}
PlayerPrefs::Batch::~Batch() {
    state_->EndBatch();
}

}  // namespace engine
