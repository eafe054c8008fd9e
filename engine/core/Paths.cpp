/*
 * Picks the per-user data folder from the environment, falling back to the password database and
 * then to the working directory.
 */
#include "engine/core/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

std::string Paths::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/confetto";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        home = ".";
    }
    return home + "/.local/share/confetto";
}

}  // namespace engine
