#include "engine/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace engine {

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) close(fd_);
}

bool DataFolderLock::Acquire(const std::string& folder, std::string* error) {
    if (fd_ >= 0) return true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only folder can still be shared
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        std::string holder;
        char buf[32] = {};
        if (pread(fd, buf, sizeof buf - 1, 0) > 0)
            holder = std::string(buf).substr(0, std::string(buf).find('\n'));
        close(fd);
        if (why != EWOULDBLOCK) return true;  // no locks on this file system: nothing to guard with
        if (error)
            *error = "the data folder '" + folder + "' is in use by another running game" +
                     (holder.empty() ? std::string() : " (process " + holder + ")") +
                     "; close it or pass another --data-dir";
        return false;
    }
    // Who holds it, for the message of a second game.
    const std::string pid = std::to_string(static_cast<long long>(getpid())) + "\n";
    if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // A lock file we cannot write still locks.
    }
    fd_ = fd;
    return true;
}

}  // namespace engine
