#pragma once
#include <functional>
#include <optional>
#include <string>

namespace engine {

/// Every file and asset read goes through here, so a platform can serve its packaged
/// assets (Android reads them through SDL streams).
class Files {
public:
    using Reader = std::function<std::optional<std::string>(const std::string& path)>;
    /// The whole file, or nothing when it cannot be read.
    static std::optional<std::string> ReadText(const std::string& path);
    /// Replaces the reader (the app shell installs the SDL one).
    static void SetReader(Reader reader);
    /// Writes a file atomically enough for tools (temp file, then rename); false on failure.
    static bool WriteText(const std::string& path, const std::string& text);
};

}  // namespace engine
