#include "engine/platform/KeyNames.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace engine {

std::string KeyNames::Normalize(const std::string& name) {
    // SDL's name table needs no initialised video: it serves scripts checked before the window.
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) return {};
    std::string out = SDL_GetKeyName(key);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace engine
