#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// Every file and asset read goes through here, so a platform can serve its packaged
/// assets (Android reads them through SDL streams).
class Files {
public:
    /// A file open for reading piece by piece (streamed music).
    class Stream {
    public:
        virtual ~Stream() = default;
        /// Bytes in the file; -1 when unknown.
        virtual std::int64_t Size() = 0;
        /// Reads up to `bytes` into `out`; returns how many were read (0 at the end).
        virtual std::int64_t Read(void* out, std::int64_t bytes) = 0;
        /// Moves as fseek does (`whence` is SEEK_SET, SEEK_CUR or SEEK_END); the new position, or -1.
        virtual std::int64_t Seek(std::int64_t offset, int whence) = 0;
        virtual std::int64_t Tell() = 0;
    };

    using Reader = std::function<std::optional<std::string>(const std::string& path)>;
    using Opener = std::function<std::unique_ptr<Stream>(const std::string& path)>;

    /// The whole file, or nothing when it cannot be read.
    static std::optional<std::string> ReadText(const std::string& path);
    /// The file open for reading, or nullptr when it cannot be opened.
    static std::unique_ptr<Stream> Open(const std::string& path);
    /// True when the file can be opened for reading.
    static bool Exists(const std::string& path);
    /// Replace how files are read whole and opened (the app shell installs SDL's); nullptr
    /// puts back the standard library's.
    static void SetReader(Reader reader);
    static void SetOpener(Opener opener);
    /// Writes a file atomically enough for tools (temp file, then rename); false on failure.
    static bool WriteText(const std::string& path, const std::string& text);
};

}  // namespace engine
