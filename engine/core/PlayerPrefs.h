#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/PrefsStore.h"

namespace engine {

class PlayerPrefsState;

/// The preference store of the current Engine: int, float and string values by key.
/// Writes and deletes stay in memory until Save(), which commits them durably in one
/// transaction; reads are answered from memory. Reading a key stored with another type
/// gives the default.
class PlayerPrefs {
public:
    /// A scope whose changes commit together: while any Batch is alive Save() is deferred,
    /// and the end of the outermost Batch commits every pending change in one transaction.
    /// Use it around the writes that one step of the game makes together (a level advance,
    /// a payment with its record), so a kill never leaves half of them stored.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PlayerPrefsState* state_;
    };

    /// Name of the store file inside the data folder.
    static constexpr const char* kFileName = "prefs.sqlite";

    /// Opens `<dataDir>/prefs.sqlite` (making the folder), or an in-memory store when
    /// `dataDir` is empty; saves and closes a store opened before. Returns false when the
    /// folder or file cannot be used, in which case the store is kept in memory (error logged).
    static bool Open(const std::string& dataDir);

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// Adds `delta` to an int (0 when absent or of another type), saturating at the int
    /// limits. The store applies the addition to its own value inside the commit, so an
    /// increment made meanwhile by another process is kept.
    static void AddInt(std::string_view key, int delta);
    /// True when the key holds a value of any type.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Commits the pending writes and deletes durably; true once they are on disk (or when
    /// nothing was pending). On failure they stay pending for the next Save. Afterwards reads
    /// also see what other processes (the authoring tool) stored meanwhile. Inside a Batch
    /// it only asks for the commit at the Batch's end and returns true.
    static bool Save();
    /// Transactions committed since the store was opened (diagnostics and tests).
    static int CommitCount();
    /// Every key with its type and value, sorted by key, pending changes included.
    static std::vector<PrefEntry> Entries();
    /// The store file ("" when in memory).
    static std::string StorePath();
    /// True when writes reach a file.
    static bool IsPersistent();
};

/// Engine service behind PlayerPrefs.
class PlayerPrefsState {
public:
    PlayerPrefsState() = default;
    ~PlayerPrefsState();
    PlayerPrefsState(const PlayerPrefsState&) = delete;
    PlayerPrefsState& operator=(const PlayerPrefsState&) = delete;

    bool Open(const std::string& dataDir);
    void Set(std::string_view key, PrefValue value);
    void Add(std::string_view key, int delta);
    /// The value of `key` if it holds one.
    std::optional<PrefValue> Get(std::string_view key);
    void Delete(std::string_view key);
    void DeleteAll();
    bool Save();
    std::vector<PrefEntry> Entries();
    std::string StorePath();
    bool IsPersistent();
    int CommitCount();
    void BeginBatch();
    void EndBatch();

private:
    /// A pending change: a value, a delete (no value), or an addition to the stored int.
    struct PendingChange {
        std::optional<PrefValue> value;
        std::optional<long long> add;
    };

    void EnsureOpen();
    bool SaveLocked();

    std::mutex mutex_;
    std::unique_ptr<PrefsStore> store_;
    /// The store as last read, with the pending changes applied.
    std::map<std::string, PrefValue, std::less<>> cache_;
    /// Changes not yet saved, in key order; nullopt deletes the key.
    std::map<std::string, PendingChange, std::less<>> pending_;
    /// DeleteAll was called since the last save: the store is emptied before `pending_` applies.
    bool clearPending_ = false;
    bool openedOk_ = true;
    /// Live Batch scopes; Save waits for the last to end.
    int batchDepth_ = 0;
    int commits_ = 0;
};

}  // namespace engine
