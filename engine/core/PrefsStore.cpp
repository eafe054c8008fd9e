/*
 * Keeps typed key/value preferences in one SQLite table and recovers from files that cannot be
 * used. Opening runs through Impl, where each SQLite step yields an Outcome, and the constructor
 * turns Damaged or Failed into a restored copy, a fresh file, a read-only view or memory. Reads
 * and commits share DecodeRow, so a row means the same on both paths. The flags persistent_ and
 * writable_ are settled once in the constructor and decide later what Commit, Checkpoint and
 * Backup may do.
 */
#include "engine/core/PrefsStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

/// Marks a database file as ours ("CFET").
constexpr int kApplicationId = 0x43464554;
constexpr int kSchemaVersion = 1;
// The value column has no declared type, so SQLite keeps the storage class that was bound.
// DecodeRow relies on this when it compares that class with the type column.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)";

// The split decides the fate of the file: Damaged lets a read-write open move it aside, while
// Failed (locked, no permission, I/O trouble) leaves it in place.
enum class Status { Ok, Damaged, Failed };

/// Result of one SQLite step of the opening sequence.
struct Outcome {
    // The default is success, so a step that returns {} reports Ok.
    Status status = Status::Ok;
    std::string reason;
    explicit operator bool() const { return status == Status::Ok; }
};

// The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff
// is 11, SQLITE_CORRUPT. Without the mask, extended codes would count as Failed.
bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Call this right after the failing step, because the next call on the connection can replace its
// error message. A null db falls back to the generic text for the code.
Outcome FromCode(sqlite3* db, int rc, std::string_view what) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return Outcome{IsDamageCode(rc) ? Status::Damaged : Status::Failed,
                   fmt::format("{}: {} (code {})", what, message, rc)};
}

/// A prepared statement that finalizes itself.
class Statement {
public:
    // A failed prepare leaves stmt_ null, so callers must check prepareCode() before using get().
    // Finalizing a null statement does nothing.
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int prepareCode() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

/// Runs a statement returning one integer (pragmas, counts).
Outcome QueryInt(sqlite3* db, const char* sql, long long& out) {
    Statement st(db, sql);
    if (st.prepareCode() != SQLITE_OK) return FromCode(db, st.prepareCode(), sql);
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) return FromCode(db, rc, sql);
    out = sqlite3_column_int64(st.get(), 0);
    return {};
}

// Reads the first row only, which for quick_check is either "ok" or the first problem found.
Outcome QueryText(sqlite3* db, const char* sql, std::string& out) {
    Statement st(db, sql);
    if (st.prepareCode() != SQLITE_OK) return FromCode(db, st.prepareCode(), sql);
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) return FromCode(db, rc, sql);
    const unsigned char* text = sqlite3_column_text(st.get(), 0);
    // The text belongs to the statement and goes away when st is finalized, so it is copied here.
    // SQL NULL becomes an empty string.
    out = text ? reinterpret_cast<const char*>(text) : "";
    return {};
}

Outcome ExecChecked(sqlite3* db, const char* sql) {
    const int rc = Exec(db, sql);
    if (rc != SQLITE_OK) return FromCode(db, rc, sql);
    return {};
}

/// Decodes one row; nullopt for a row whose type and value do not agree.
std::optional<PrefEntry> DecodeRow(sqlite3_stmt* st) {
    const unsigned char* keyText = sqlite3_column_text(st, 0);
    // The length is asked for after the text, so it counts the bytes of the UTF-8 form just
    // fetched. Using it keeps a key with an embedded zero byte whole.
    const int keyLen = sqlite3_column_bytes(st, 0);
    const unsigned char* typeText = sqlite3_column_text(st, 1);
    if (!keyText || !typeText) return std::nullopt;
    std::string key(reinterpret_cast<const char*>(keyText), static_cast<std::size_t>(keyLen));
    const auto type = ParsePrefType(reinterpret_cast<const char*>(typeText));
    if (!type) return std::nullopt;
    const int valueType = sqlite3_column_type(st, 2);
    switch (*type) {
        case PrefType::Int: {
            if (valueType != SQLITE_INTEGER) return std::nullopt;
            const long long v = sqlite3_column_int64(st, 2);
            // Checked before narrowing: a stored 2147483648 makes the row invalid instead of
            // wrapping to a negative int.
            if (v < INT_MIN || v > INT_MAX) return std::nullopt;
            return PrefEntry{std::move(key), PrefValue(std::in_place_index<0>, static_cast<int>(v))};
        }
        case PrefType::Float:
            // An integer is accepted as well, so a row of type 'float' holding 3 reads as 3.0.
            if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) return std::nullopt;
            return PrefEntry{std::move(key), PrefValue(std::in_place_index<1>,
                                                       static_cast<float>(sqlite3_column_double(st, 2)))};
        case PrefType::String: {
            if (valueType != SQLITE_TEXT && valueType != SQLITE_BLOB) return std::nullopt;
            const unsigned char* text = sqlite3_column_text(st, 2);
            const int len = sqlite3_column_bytes(st, 2);
            return PrefEntry{std::move(key), PrefValue(std::in_place_index<2>,
                                                       std::string(reinterpret_cast<const char*>(text),
                                                                   static_cast<std::size_t>(len)))};
        }
    }
    return std::nullopt;
}

/// Reads every row; rows whose type and value disagree are skipped, with one warning per key
/// for the keys not yet in `warned` (none when it is null). They stay stored as they are.
Outcome ReadRows(sqlite3* db, std::vector<PrefEntry>& out, std::set<std::string>* warned) {
    // Rows from an earlier call must not mix with the new ones. After a failure the vector may
    // hold part of the table, so callers use it only on Ok.
    out.clear();
    Statement st(db, "SELECT key, type, value FROM prefs ORDER BY key");
    if (st.prepareCode() != SQLITE_OK) return FromCode(db, st.prepareCode(), "reading the keys");
    for (;;) {
        const int rc = sqlite3_step(st.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return FromCode(db, rc, "reading the keys");
        if (auto entry = DecodeRow(st.get())) {
            out.push_back(std::move(*entry));
        } else if (warned) {
            const unsigned char* key = sqlite3_column_text(st.get(), 0);
            std::string name = key ? reinterpret_cast<const char*>(key) : "";
            // insert() reports false for a name already in the set, so repeated reads through the
            // same store do not log the key again.
            if (warned->insert(name).second)
                Log::Warning(
                    "PlayerPrefs: ignored key '{0}': its stored type and value do not agree; it is kept as "
                    "stored",
                    name);
        }
    }
    return {};
}

// The cases follow the order of the PrefValue alternatives, which is also the order of PrefType.
// Reordering either would store values under the wrong type name.
void BindValue(sqlite3_stmt* st, int index, const PrefValue& value) {
    switch (value.index()) {
        case 0:
            sqlite3_bind_int64(st, index, std::get<0>(value));
            break;
        case 1:
            // Widening a float to double is exact, so DecodeRow narrows it back to the same float.
            // SQLite binds NaN as NULL, which the NOT NULL column refuses, and the whole commit
            // then rolls back.
            sqlite3_bind_double(st, index, static_cast<double>(std::get<1>(value)));
            break;
        default: {
            const std::string& s = std::get<2>(value);
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the string need not outlive this
            // call.
            sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
    }
}

/// A free name next to `path` for a damaged file.
std::string DamagedName(const std::string& path) {
    const std::string base = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::error_code ec;
    if (!std::filesystem::exists(base, ec)) return base;
    for (int i = 1;; ++i) {
        std::string candidate = base + "-" + std::to_string(i);
        if (!std::filesystem::exists(candidate, ec)) return candidate;
    }
}

}  // namespace

// These names are stored in the type column and parsed back by ParsePrefType, so a changed
// spelling would make existing rows undecodable. They are literals, which lets Commit bind them
// without a copy.
const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "string";
}

// The match is exact, case included: "Int" gives nullopt, and DecodeRow then rejects the row.
std::optional<PrefType> ParsePrefType(std::string_view name) {
    if (name == "int") return PrefType::Int;
    if (name == "float") return PrefType::Float;
    if (name == "string") return PrefType::String;
    return std::nullopt;
}

std::string PrefValueText(const PrefValue& value) {
    switch (value.index()) {
        case 0:
            return std::to_string(std::get<0>(value));
        case 1:
            // 0.1f comes out as "0.1", where std::to_string would give "0.100000".
            return fmt::format("{}", std::get<1>(value));
        default:
            return std::get<2>(value);
    }
}

// Owns the connection and keeps SQLite types out of the header. A null db means nothing is open,
// and the public methods check for it before touching SQLite.
struct PrefsStore::Impl {
    sqlite3* db = nullptr;
    /// Opened read-only on a file without our table yet: it reads as empty.
    bool empty = false;
    std::set<std::string> warnedKeys;

    ~Impl() { Close(); }

    // Can be called repeatedly. It is needed after a failed open too, because sqlite3_open_v2
    // usually hands back a handle even then. Resetting empty keeps one attempt from affecting the
    // next.
    void Close() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        empty = false;
    }

    /// Makes the table and marks the file as ours, if nobody did meanwhile.
    Outcome Initialize() {
        // Takes the write lock before looking again. Another process may have set the file up
        // between the check in OpenSteps and this point, and then the transaction commits without
        // changes.
        if (auto o = ExecChecked(db, "BEGIN IMMEDIATE"); !o) return o;
        long long appId = 0, objects = 0;
        Outcome o = QueryInt(db, "PRAGMA application_id", appId);
        if (o) o = QueryInt(db, "SELECT count(*) FROM sqlite_master", objects);
        if (o && appId == 0 && objects == 0) {
            o = ExecChecked(db, kCreateTable);
            if (o) o = ExecChecked(db, fmt::format("PRAGMA application_id = {}", kApplicationId).c_str());
            if (o) o = ExecChecked(db, fmt::format("PRAGMA user_version = {}", kSchemaVersion).c_str());
        }
        if (o) o = ExecChecked(db, "COMMIT");
        if (!o) Exec(db, "ROLLBACK");
        return o;
    }

    /// One attempt at opening `path` as a store; leaves `db` open only on success.
    Outcome OpenFile(const std::string& path, int busyTimeoutMs, bool readOnly, bool immutable = false) {
        Outcome o = OpenSteps(path, busyTimeoutMs, readOnly, immutable);
        if (!o) Close();
        return o;
    }

    /// Read-only, also where the folder does not let SQLite make its shared-memory file
    /// (then the main file alone is read, which holds every checkpointed commit).
    Outcome OpenReadOnly(const std::string& path, int busyTimeoutMs) {
        Outcome o = OpenFile(path, busyTimeoutMs, true);
        // Only Failed is retried, as a damaged file would not improve. If the second attempt fails
        // as well, the first reason is returned because it describes the ordinary open.
        if (o.status == Status::Failed) {
            Outcome again = OpenFile(path, busyTimeoutMs, true, true);
            if (again.status != Status::Failed) return again;
        }
        return o;
    }

    Outcome OpenSteps(const std::string& path, int busyTimeoutMs, bool readOnly, bool immutable) {
        int rc = SQLITE_OK;
        // immutable=1 tells SQLite that the file will not change, so it takes no locks and ignores
        // the WAL.
        if (immutable) {
            char* uri = sqlite3_mprintf("file:%s?immutable=1", path.c_str());
            rc = sqlite3_open_v2(uri, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            sqlite3_free(uri);
        } else {
            rc = sqlite3_open_v2(path.c_str(), &db,
                                 readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        }
        // The handle is passed on even though opening failed, because it carries the detailed
        // message. OpenFile closes it afterwards.
        if (rc != SQLITE_OK) return FromCode(db, rc, "opening");
        sqlite3_extended_result_codes(db, 1);
        // Set before the first statement, since switching the journal mode or starting a
        // transaction may already meet another process's lock.
        sqlite3_busy_timeout(db, busyTimeoutMs);
        if (!readOnly) {
            // SQLite can quietly open a write-protected file read-only although writing was asked
            // for. Reporting Failed here sends the constructor to its read-only path instead of
            // letting the first commit fail.
            if (sqlite3_db_readonly(db, "main") == 1) return Outcome{Status::Failed, "the file is read-only"};
            std::string mode;
            if (auto o = QueryText(db, "PRAGMA journal_mode = WAL", mode); !o) return o;
            if (mode != "wal")
                Log::Warning("PlayerPrefs: '{0}' runs in journal mode '{1}', not WAL", path, mode);
            if (auto o = ExecChecked(db, "PRAGMA synchronous = FULL"); !o) return o;
        }
        long long appId = 0, objects = 0;
        if (auto o = QueryInt(db, "PRAGMA application_id", appId); !o) return o;
        if (auto o = QueryInt(db, "SELECT count(*) FROM sqlite_master", objects); !o) return o;
        // No id and no schema objects means a brand-new file. One with id 0 that already has
        // tables belongs to something else and is refused by the id check below.
        if (appId == 0 && objects == 0) {
            if (readOnly) {
                empty = true;  // a new file nobody wrote to yet
                return {};
            }
            if (auto o = Initialize(); !o) return o;
            // Read again because Initialize leaves the file alone when another process filled it
            // first. That process may have set a different id.
            if (auto o = QueryInt(db, "PRAGMA application_id", appId); !o) return o;
        }
        if (appId != kApplicationId)
            return Outcome{Status::Damaged,
                           fmt::format("not a Confetto preference store (application id {})", appId)};
        {
            // The statement is compiled but not stepped: preparing it is enough to prove that the
            // table and its three columns exist.
            Statement probe(db, "SELECT key, type, value FROM prefs LIMIT 0");
            if (probe.prepareCode() != SQLITE_OK) {
                Outcome bad = FromCode(db, probe.prepareCode(), "wrong schema");
                // A missing table or column is reported as plain SQLITE_ERROR, which FromCode
                // classes as Failed. Other codes, such as a busy database, stay Failed so that a
                // sound file is not moved aside.
                if (bad.status == Status::Failed && (probe.prepareCode() & 0xff) == SQLITE_ERROR)
                    bad.status = Status::Damaged;  // "no such table/column": not our schema
                return bad;
            }
        }
        std::string check;
        if (auto o = QueryText(db, "PRAGMA quick_check", check); !o) return o;
        if (check != "ok") return Outcome{Status::Damaged, "integrity check: " + check};
        // The rows are thrown away; the pass only proves that the whole table can be read. No
        // warnings are given here, so the first ReadAll still reports the mismatched keys.
        std::vector<PrefEntry> rows;
        return ReadRows(db, rows, nullptr);
    }

    void OpenMemory() {
        Close();
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (db) Exec(db, kCreateTable);
    }
};

// Ends in one of four states: a writable file (both flags set), a read-only file (persistent
// only), memory by request (writable only), or memory as a fallback (neither). In the last state
// Commit refuses to write, so callers are not told that something was saved.
PrefsStore::PrefsStore(const std::string& path, int busyTimeoutMs, Access access)
    : impl_(std::make_unique<Impl>()), path_(path) {
    if (path.empty()) {
        impl_->OpenMemory();
        writable_ = true;
        return;
    }
    if (access == Access::ReadOnly) {
        Outcome o = impl_->OpenReadOnly(path, busyTimeoutMs);
        if (o) {
            persistent_ = true;
            problem_ = "opened read-only";
            return;
        }
        problem_ = o.reason;
        if (o.status == Status::Damaged)
            Log::Error("PlayerPrefs: the preference store '{0}' is damaged ({1}); left it as it is", path,
                       o.reason);
        else
            Log::Error("PlayerPrefs: cannot read the preference store '{0}' ({1})", path, o.reason);
        impl_->OpenMemory();
        return;
    }
    Outcome o = impl_->OpenFile(path, busyTimeoutMs, false);
    if (o.status == Status::Damaged) {
        const std::string aside = DamagedName(path);
        std::error_code ec;
        // OpenFile has already closed its connection after the failure, so this store no longer
        // holds the file while it is renamed.
        std::filesystem::rename(path, aside, ec);
        if (ec) {
            problem_ = o.reason;
            Log::Error(
                "PlayerPrefs: the preference store '{0}' is damaged ({1}) and could not be moved to '{2}' "
                "({3});"
                " keeping preferences in memory",
                path, o.reason, aside, ec.message());
            impl_->OpenMemory();
            return;
        }
        std::error_code ignored;
        // SQLite finds a WAL by the name of its database, so the log must move along with the
        // damaged file. Left behind, it would sit next to the restored or fresh store.
        if (std::filesystem::exists(path + "-wal", ignored))
            std::filesystem::rename(path + "-wal", aside + "-wal", ignored);
        // The shared-memory file is only an index over the WAL and is rebuilt when needed, so it
        // is dropped rather than kept.
        std::filesystem::remove(path + "-shm", ignored);
        const std::string backup = path + kBackupSuffix;
        bool restored = false;
        // Copied, not renamed, so the backup survives if the restored store is damaged later.
        if (std::filesystem::is_regular_file(backup, ignored) &&
            std::filesystem::copy_file(backup, path, std::filesystem::copy_options::overwrite_existing,
                                       ignored)) {
            // The copy goes through the same checks as any store. If it does not pass, it is
            // removed so that the fresh store starts from no file.
            restored = static_cast<bool>(impl_->OpenFile(path, busyTimeoutMs, false));
            if (!restored) std::filesystem::remove(path, ignored);
        }
        if (restored) {
            Log::Error(
                "PlayerPrefs: the preference store '{0}' is damaged ({1}); moved it to '{2}' and restored "
                "the last "
                "good copy '{3}'",
                path, o.reason, aside, backup);
            // Clears the damage report so that the failure branches below are skipped and the
            // restored store ends up persistent and writable.
            o = Outcome{};
        } else {
            Log::Error(
                "PlayerPrefs: the preference store '{0}' is damaged ({1}); moved it to '{2}' and started a "
                "fresh store",
                path, o.reason, aside);
            // This result may be a failure too, for example in an unwritable folder. The branches
            // below then handle it like a first open that failed.
            o = impl_->OpenFile(path, busyTimeoutMs, false);
        }
    }
    if (o.status == Status::Failed) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            // An unwritable store still holds the player's progress: show it.
            if (impl_->OpenReadOnly(path, busyTimeoutMs)) {
                persistent_ = true;
                problem_ = o.reason;
                Log::Warning(
                    "PlayerPrefs: cannot write the preference store '{0}' ({1}); showing what it holds, but "
                    "nothing "
                    "will be saved",
                    path, o.reason);
                return;
            }
        }
    }
    // Reached with a failure only when neither writing nor read-only access worked. The file is
    // left alone and the session runs on an empty in-memory table.
    if (o.status != Status::Ok) {
        problem_ = o.reason;
        Log::Error("PlayerPrefs: cannot use the preference store '{0}' ({1}); keeping preferences in memory",
                   path, o.reason);
        impl_->OpenMemory();
        return;
    }
    persistent_ = true;
    writable_ = true;
}

void PrefsStore::SetBusyTimeout(int ms) {
    // Replaces the value given at opening. It also limits how long a waiting Checkpoint blocks.
    if (impl_->db) sqlite3_busy_timeout(impl_->db, ms);
}

bool PrefsStore::Checkpoint(bool wait) {
    // A memory or read-only store has no commits of its own to move, so this counts as success.
    if (!impl_->db || !persistent_ || !writable_) return true;
    int logFrames = 0, done = 0;
    // TRUNCATE waits for other connections up to the busy timeout and then empties the log file.
    // PASSIVE copies what it can without waiting.
    const int rc = sqlite3_wal_checkpoint_v2(
        impl_->db, "main", wait ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE, &logFrames, &done);
    if (rc != SQLITE_OK) {
        lastError_ = fmt::format("checkpoint: {} (code {})", sqlite3_errmsg(impl_->db), rc);
        return false;
    }
    // With 10 frames in the log and 7 copied, because a reader still needs an older state, the
    // result is false; 10 of 10 gives true. The count is -1 outside WAL mode and 0 after a
    // truncation, and both mean nothing is left.
    return logFrames <= 0 || done == logFrames;
}

bool PrefsStore::Backup(const std::string& dest) {
    if (!impl_->db || !persistent_) return false;
    std::string check;
    if (Outcome o = QueryText(impl_->db, "PRAGMA quick_check", check); !o || check != "ok") {
        lastError_ = o ? "integrity check: " + check : o.reason;
        return false;  // never replace a good copy with a bad one
    }
    // Our own temporary name: the tools may refresh the copy while the game runs.
    const std::string temp = dest + ".tmp-" + std::to_string(static_cast<long long>(getpid()));
    std::error_code ec;
    // Clears a leftover of an interrupted run that had the same process id; a missing file is no
    // error.
    std::filesystem::remove(temp, ec);
    sqlite3* out = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(out, 1);
        // A temporary file: no journal and no syncs while it is written, one sync before it
        // takes the copy's name (eight syncs fewer, milliseconds at every quit).
        rc = Exec(out, "PRAGMA journal_mode = OFF");
        if (rc == SQLITE_OK) rc = Exec(out, "PRAGMA synchronous = OFF");
    }
    if (rc == SQLITE_OK) {
        if (sqlite3_backup* b = sqlite3_backup_init(out, "main", impl_->db, "main")) {
            // -1 copies all pages in a single step, so the copy shows one state of the store even
            // while other processes write.
            rc = sqlite3_backup_step(b, -1);
            // Must run even when the step failed, because it frees the backup object. Its code
            // replaces rc only after SQLITE_DONE, so an earlier error is kept.
            const int finish = sqlite3_backup_finish(b);
            if (rc == SQLITE_DONE) rc = finish;
        } else {
            rc = sqlite3_errcode(out);
        }
        // The copy stands alone: no WAL beside it.
        if (rc == SQLITE_OK) rc = Exec(out, "PRAGMA journal_mode = DELETE");
    }
    if (rc != SQLITE_OK)
        lastError_ = fmt::format("backup to '{}': {} (code {})", dest,
                                 out ? sqlite3_errmsg(out) : sqlite3_errstr(rc), rc);
    // Closed only after the error message has been read from it, and before the file is synced
    // through its own descriptor.
    sqlite3_close_v2(out);
    if (rc == SQLITE_OK) {
        // The contents must reach the disk before the rename. Otherwise a power loss could leave
        // the destination name on a file with missing data, with the previous good copy already
        // gone.
        const int fd = ::open(temp.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 || ::fdatasync(fd) != 0) {
            rc = SQLITE_IOERR_FSYNC;
            lastError_ = fmt::format("backup to '{}': cannot sync the copy", dest);
        }
        if (fd >= 0) ::close(fd);
    }
    if (rc == SQLITE_OK) std::filesystem::rename(temp, dest, ec);
    if (rc != SQLITE_OK || ec) {
        // The message is taken before the cleanup below, which reuses ec.
        if (ec) lastError_ = fmt::format("backup to '{}': {}", dest, ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// Defined here because unique_ptr needs the complete Impl to destroy it; that in turn closes the
// connection.
PrefsStore::~PrefsStore() = default;

std::optional<std::vector<PrefEntry>> PrefsStore::ReadAll() {
    std::vector<PrefEntry> rows;
    // A store without data gives an empty list, while nullopt is kept for a failed read. When
    // empty is set there is no prefs table, so a query would fail.
    if (!impl_->db || impl_->empty) return rows;
    if (Outcome o = ReadRows(impl_->db, rows, &impl_->warnedKeys); !o) {
        Log::Error("PlayerPrefs: cannot read '{0}': {1}", path_, o.reason);
        return std::nullopt;
    }
    return rows;
}

std::optional<PrefValue> PrefsStore::Read(std::string_view key) {
    if (!impl_->db || impl_->empty) return std::nullopt;
    Statement st(impl_->db, "SELECT key, type, value FROM prefs WHERE key = ?1");
    if (st.prepareCode() != SQLITE_OK) return std::nullopt;
    sqlite3_bind_text(st.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.get()) != SQLITE_ROW) return std::nullopt;
    // A row that does not decode looks like a missing key here, without a warning; ReadAll and
    // Commit are the calls that log it.
    if (auto entry = DecodeRow(st.get())) return std::move(entry->value);
    return std::nullopt;
}

std::optional<std::vector<PrefEntry>> PrefsStore::Commit(bool clearFirst,
                                                         const std::vector<Change>& changes) {
    sqlite3* db = impl_->db;
    if (!db || !writable_) {
        lastError_ = problem_.empty() ? "the store is not writable" : problem_;
        return std::nullopt;
    }
    // Takes the write lock at once, so waiting for another writer happens here under the busy
    // timeout. A transaction that began as a reader could be refused when it first tried to write.
    Outcome o = ExecChecked(db, "BEGIN IMMEDIATE");
    if (o && clearFirst) o = ExecChecked(db, "DELETE FROM prefs");
    if (o) {
        // The three statements are prepared once and reused for all changes. The enclosing block
        // finalizes them before COMMIT or ROLLBACK runs.
        Statement upsert(db,
                         "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
        Statement remove(db, "DELETE FROM prefs WHERE key = ?1");
        // The counter's read and write happen in this transaction, so a concurrent writer's
        // increment is never lost.
        Statement add(
            db,
            "INSERT INTO prefs(key, type, value) VALUES(?1, 'int', max(min(?2, 2147483647), -2147483648)) "
            "ON CONFLICT(key) DO UPDATE SET type = 'int', value = max(min("
            "(CASE WHEN type = 'int' AND typeof(value) = 'integer' THEN value ELSE 0 END) + ?2, "
            "2147483647), -2147483648)");
        if (upsert.prepareCode() != SQLITE_OK)
            o = FromCode(db, upsert.prepareCode(), "writing");
        else if (remove.prepareCode() != SQLITE_OK)
            o = FromCode(db, remove.prepareCode(), "deleting");
        else if (add.prepareCode() != SQLITE_OK)
            o = FromCode(db, add.prepareCode(), "adding");
        for (std::size_t i = 0; o && i < changes.size(); ++i) {
            const Change& change = changes[i];
            // add wins over value, and a change with neither deletes its key. Deleting an absent
            // key still ends in SQLITE_DONE, so it is no error.
            sqlite3_stmt* st = change.add ? add.get() : change.value ? upsert.get() : remove.get();
            // A statement that has been stepped must be reset before it accepts new bindings.
            // Reset keeps the old bindings, so they are cleared separately.
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            sqlite3_bind_text(st, 1, change.key.data(), static_cast<int>(change.key.size()),
                              SQLITE_TRANSIENT);
            if (change.add) {
                // SQLite adds in 64 bits and clamps afterwards: 2147483640 plus 10 gives
                // 2147483650, stored as 2147483647. Adding 5 to a key that holds a string stores
                // the int 5.
                sqlite3_bind_int64(st, 2, *change.add);
            } else if (change.value) {
                sqlite3_bind_text(st, 2, PrefTypeName(static_cast<PrefType>(change.value->index())), -1,
                                  SQLITE_STATIC);
                BindValue(st, 3, *change.value);
            }
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_DONE) o = FromCode(db, rc, change.value ? "writing" : "deleting");
        }
    }
    std::vector<PrefEntry> rows;
    // Read before COMMIT, while the write lock is still held, so the result is exactly the
    // committed state, including earlier changes by other processes. If reading fails, the writes
    // are rolled back too.
    if (o) o = ReadRows(db, rows, &impl_->warnedKeys);
    if (o) o = ExecChecked(db, "COMMIT");
    if (!o) {
        // Autocommit is on when no transaction is open, either because BEGIN failed or because
        // SQLite already rolled back by itself, as it may on a full disk. A ROLLBACK would then
        // only produce another error.
        if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
        lastError_ = o.reason;
        return std::nullopt;
    }
    return rows;
}

}  // namespace engine
