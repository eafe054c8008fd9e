#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace test {

/// Path of a built binary: in CONFETTO_BIN when set, else in the build's bin folder.
inline std::string Bin(const std::string& name) {
    const char* dir = std::getenv("CONFETTO_BIN");
#ifdef CONFETTO_BIN_DIR
    if (!dir) dir = CONFETTO_BIN_DIR;
#endif
    return std::string(dir ? dir : "build/bin") + "/" + name;
}

struct ShellResult {
    int code = -1;
    /// Standard output and error together.
    std::string out;
};

/// Runs a shell command and collects what it printed.
inline ShellResult Shell(const std::string& command) {
    ShellResult r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) r.out += buf;
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace test
