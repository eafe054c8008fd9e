#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// Type of a stored preference; the order matches the alternatives of PrefValue.
enum class PrefType { Int = 0, Float = 1, String = 2 };
using PrefValue = std::variant<int, float, std::string>;

/// One key of the store with its typed value.
struct PrefEntry {
    std::string key;
    PrefValue value;
    PrefType type() const { return static_cast<PrefType>(value.index()); }
};

/// "int", "float" or "string".
const char* PrefTypeName(PrefType type);
/// The type named by "int", "float" or "string"; nullopt otherwise.
std::optional<PrefType> ParsePrefType(std::string_view name);
/// The value as text: decimal int, shortest round-trip float, the raw string.
std::string PrefValueText(const PrefValue& value);

/// SQLite backend of the preference store: one connection to `<dir>/prefs.sqlite` (or to an
/// in-memory database) in WAL mode with synchronous=FULL. It never holds a transaction
/// between calls, so other processes can read and write the same file meanwhile (they wait
/// up to the busy timeout for a writer to finish).
class PrefsStore {
public:
    /// How the file may be used.
    enum class Access {
        /// Read and write; a damaged file is moved aside (and the last good copy restored);
        /// a file that cannot be written is opened read-only.
        ReadWrite,
        /// Read only: the files are never changed, a damaged file included.
        ReadOnly,
    };
    /// Suffix of the last good copy next to the store file.
    static constexpr const char* kBackupSuffix = ".bak";

    /// A change for Commit: a value to write, or nullopt to delete the key; with `add` set,
    /// `value` is ignored and `add` is added to the stored int (0 when absent or not an int),
    /// saturating at the int limits, inside the transaction.
    struct Change {
        std::string key;
        std::optional<PrefValue> value;
        std::optional<long long> add = std::nullopt;
    };

    /// Opens (creating when missing) the store file at `path`; an empty path keeps it in memory.
    /// A file that is not a readable store is moved aside to `<path>.damaged-<unix time>` with
    /// one error line and a fresh store starts. If the file cannot be used at all (locked,
    /// unwritable folder) the store falls back to memory, logs an error and `persistent()` is false.
    explicit PrefsStore(const std::string& path, int busyTimeoutMs = 5000, Access access = Access::ReadWrite);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// True when backed by the file asked for (false in memory, asked for or fallen back to).
    bool persistent() const { return persistent_; }
    /// True when commits reach their database: the file opened for writing, or a store
    /// asked for in memory. False when read-only or fallen back to memory.
    bool writable() const { return writable_; }
    /// Why the store is not writable or not persistent ("" when it is both).
    const std::string& problem() const { return problem_; }
    /// What the last failed call reported.
    const std::string& lastError() const { return lastError_; }
    /// How long a write waits for another writer, in milliseconds.
    void SetBusyTimeout(int ms);
    /// Moves what the WAL holds into the main file, so that file alone holds every commit.
    /// With `wait` false it never waits for other connections (and may stop short).
    bool Checkpoint(bool wait);
    /// Writes a consistent copy of the store to `dest` (through a temporary file renamed
    /// over it, so `dest` is always whole). False, with `lastError()`, when it fails.
    bool Backup(const std::string& dest);
    /// The file path asked for ("" in memory).
    const std::string& path() const { return path_; }

    /// Every entry, sorted by key; nullopt (and an error line) when the store cannot be read.
    std::optional<std::vector<PrefEntry>> ReadAll();
    /// One entry's value; nullopt when missing or unreadable.
    std::optional<PrefValue> Read(std::string_view key);
    /// In one durable transaction: deletes everything when `clearFirst`, applies `changes` in
    /// order, and reads back every entry. Returns the entries after the commit, or nullopt
    /// (nothing written, the reason in `lastError()`) when the transaction failed.
    std::optional<std::vector<PrefEntry>> Commit(bool clearFirst, const std::vector<Change>& changes);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    std::string problem_;
    std::string lastError_;
    bool persistent_ = false;
    bool writable_ = false;
};

}  // namespace engine
