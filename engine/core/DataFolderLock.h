#pragma once
#include <string>

namespace engine {

/// One game per data folder: an exclusive lock on `<folder>/confetto.lock`, released by the
/// system on any exit (a kill included). The tools do not take it, so they keep working
/// beside a running game.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "confetto.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Takes the lock, making the folder when missing. False, with one line in `error`, only
    /// when another process holds it; a folder that cannot hold the file (read-only,
    /// unusable) is left to the store to report.
    bool Acquire(const std::string& folder, std::string* error);
    /// True while this process holds the lock.
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine
