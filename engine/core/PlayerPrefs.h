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

/// The preference store of the current Engine: int, float and string values by key.
/// Writes and deletes stay in memory until Save(), which commits them durably in one
/// transaction; reads are answered from memory. Reading a key stored with another type
/// gives the default.
class PlayerPrefs {
public:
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
    /// True when the key holds a value of any type.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Commits the pending writes and deletes durably; true once they are on disk (or when
    /// nothing was pending). On failure they stay pending for the next Save. Afterwards reads
    /// also see what other processes (the authoring tool) stored meanwhile.
    static bool Save();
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
    /// The value of `key` if it holds one.
    std::optional<PrefValue> Get(std::string_view key);
    void Delete(std::string_view key);
    void DeleteAll();
    bool Save();
    std::vector<PrefEntry> Entries();
    std::string StorePath();
    bool IsPersistent();

private:
    void EnsureOpen();
    bool SaveLocked();

    std::mutex mutex_;
    std::unique_ptr<PrefsStore> store_;
    /// The store as last read, with the pending changes applied.
    std::map<std::string, PrefValue, std::less<>> cache_;
    /// Changes not yet saved, in key order; nullopt deletes the key.
    std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
    /// DeleteAll was called since the last save: the store is emptied before `pending_` applies.
    bool clearPending_ = false;
    bool openedOk_ = true;
};

}  // namespace engine
