#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/PrefsStore.h"

namespace engine {

class PlayerPrefsState;

/// How the store of a data folder is opened.
struct PrefsOpenOptions {
    /// Never change the files (read commands of the tools).
    bool readOnly = false;
    /// How long a save waits for another writer, in milliseconds. Short for the game, so a
    /// locked store never stalls a frame: the save is retried instead.
    int commitWaitMs = 2;
};

/// The preference store of the current Engine: int, float and string values by key.
/// Writes and deletes stay in memory until Save(), which commits them durably in one
/// transaction; reads are answered from memory. Reading a key stored with another type
/// gives the default (and one warning). A save that cannot commit (locked or full disk)
/// keeps its changes and is retried each frame, on background and at quit.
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

    /// Opens `<dataDir>/prefs.sqlite` (making the folder unless read-only), or an in-memory
    /// store when `dataDir` is empty; saves and closes a store opened before. Returns false
    /// when the store cannot be written (error or warning logged): a readable file is then
    /// shown as it is, otherwise the preferences live in memory.
    static bool Open(const std::string& dataDir, const PrefsOpenOptions& options = {});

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
    /// nothing was pending). On failure they stay pending and are retried. Afterwards reads
    /// also see what other processes (the authoring tool) stored meanwhile. Inside a Batch
    /// it only asks for the commit at the Batch's end and returns true.
    static bool Save();
    /// The app goes to the background: save, move everything into the main file and
    /// refresh the last good copy.
    static void OnBackground();
    /// Quitting: like OnBackground, waiting longer for a busy store. False (one error line
    /// logged) when changes could not be saved.
    static bool Flush();
    /// Changes made but not yet stored.
    static int UnsavedCount();
    /// Transactions committed since the store was opened (diagnostics and tests).
    static int CommitCount();
    /// Every key with its type and value, sorted by key, pending changes included.
    static std::vector<PrefEntry> Entries();
    /// The store file ("" when in memory).
    static std::string StorePath();
    /// True when the store reads from its file (writable or not).
    static bool IsPersistent();
    /// True when saves can reach the store.
    static bool IsWritable();
};

/// Engine service behind PlayerPrefs.
class PlayerPrefsState : public FrameHooks {
public:
    PlayerPrefsState() = default;
    ~PlayerPrefsState() override;
    PlayerPrefsState(const PlayerPrefsState&) = delete;
    PlayerPrefsState& operator=(const PlayerPrefsState&) = delete;

    bool Open(const std::string& dataDir, const PrefsOpenOptions& options);
    void Set(std::string_view key, PrefValue value);
    void Add(std::string_view key, int delta);
    /// The value of `key` if it holds one.
    std::optional<PrefValue> Get(std::string_view key);
    /// Logs once per key that a read found another type.
    void WarnWrongType(std::string_view key, const PrefValue& found, const char* wanted);
    void Delete(std::string_view key);
    void DeleteAll();
    bool Save();
    void OnBackground();
    bool Flush();
    int UnsavedCount();
    std::vector<PrefEntry> Entries();
    std::string StorePath();
    bool IsPersistent();
    bool IsWritable();
    int CommitCount();
    void BeginBatch();
    void EndBatch();

    /// Retries a save that could not commit.
    void EndFrame() override;

private:
    /// A pending change: a value, a delete (no value), or an addition to the stored int.
    struct PendingChange {
        std::optional<PrefValue> value;
        std::optional<long long> add;
    };

    void EnsureOpen();
    bool SaveLocked();
    /// Checkpoint and last good copy, when something was committed since the last one.
    void SecureLocked(bool wait);
    void Reload(std::vector<PrefEntry>& rows);
    int UnsavedLocked() const { return static_cast<int>(pending_.size()) + (clearPending_ ? 1 : 0); }

    std::mutex mutex_;
    std::unique_ptr<PrefsStore> store_;
    PrefsOpenOptions options_;
    /// The store as last read, with the pending changes applied.
    std::map<std::string, PrefValue, std::less<>> cache_;
    /// Changes not yet saved, in key order.
    std::map<std::string, PendingChange, std::less<>> pending_;
    /// DeleteAll was called since the last save: the store is emptied before `pending_` applies.
    bool clearPending_ = false;
    bool openedOk_ = true;
    /// Live Batch scopes; Save waits for the last to end.
    int batchDepth_ = 0;
    int commits_ = 0;
    /// Commits not yet in the last good copy.
    int commitsSinceBackup_ = 0;
    /// A save was asked for and could not commit: retry it.
    bool retry_ = false;
    /// The failure of the current streak was logged.
    bool failureLogged_ = false;
    bool hooked_ = false;
    std::set<std::string, std::less<>> wrongTypeWarned_;
};

}  // namespace engine
