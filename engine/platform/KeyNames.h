#pragma once
#include <string>

namespace engine {

/// The key names the input layer uses (the platform's names, lower case).
class KeyNames {
public:
    /// The input layer's name of the key called `name` in any case ("F1", "f1", "Space"), or an
    /// empty text when no key has that name.
    static std::string Normalize(const std::string& name);
};

}  // namespace engine
