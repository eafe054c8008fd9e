#pragma once

namespace game {

/// Object tags compared against touching bodies.
struct Tags {
    static constexpr const char* Candy = "Candy";
    static constexpr const char* Jar = "Jar";
    static constexpr const char* Dispencer = "Dispencer";
};

}  // namespace game
