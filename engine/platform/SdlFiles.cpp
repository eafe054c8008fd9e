/*
 * Adapts SDL's streams to the Files interface and registers two functions there, one that opens a
 * stream and one that reads a whole file. Read goes through Open, so both refuse the same paths. A
 * path that cannot be opened gives nullopt, while an empty file gives an empty string.
 */
#include "engine/platform/SdlFiles.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/Files.h"

namespace engine {

namespace {

class SdlStream final : public Files::Stream {
public:
    // Takes over `rw`, which must not be null: the destructor closes it.
    explicit SdlStream(SDL_RWops* rw) : rw_(rw) {}
    ~SdlStream() override { SDL_RWclose(rw_); }
    std::int64_t Size() override { return SDL_RWsize(rw_); }
    std::int64_t Read(void* out, std::int64_t bytes) override {
        // With an item size of 1 the result is a count of bytes, also for a short read near the
        // end.
        return bytes > 0 ? static_cast<std::int64_t>(SDL_RWread(rw_, out, 1, static_cast<std::size_t>(bytes)))
                         : 0;
    }
    std::int64_t Seek(std::int64_t offset, int whence) override {
        // Callers pass the C library's SEEK_ values; one that is neither SEEK_CUR nor SEEK_END
        // counts from the start.
        const int sdlWhence = whence == SEEK_CUR   ? RW_SEEK_CUR
                              : whence == SEEK_END ? RW_SEEK_END
                                                   : RW_SEEK_SET;
        return SDL_RWseek(rw_, offset, sdlWhence);
    }
    std::int64_t Tell() override { return SDL_RWtell(rw_); }

private:
    SDL_RWops* rw_;
};

std::unique_ptr<Files::Stream> Open(const std::string& path) {
    // SDL opens a folder on the desktop as if it were a file: it is not one to read.
    std::error_code ec;
    // With the error code this does not throw on a path the file system cannot see, such as a
    // packaged asset; that path goes on to SDL.
    if (std::filesystem::is_directory(path, ec)) return nullptr;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return nullptr;
    return std::make_unique<SdlStream>(rw);
}

std::optional<std::string> Read(const std::string& path) {
    auto stream = Open(path);
    if (!stream) return std::nullopt;
    std::string bytes;
    // The size only saves reallocations. The loop below decides the length, so an unknown size
    // (negative) still reads everything.
    if (const std::int64_t size = stream->Size(); size > 0) bytes.reserve(static_cast<std::size_t>(size));
    char chunk[64 * 1024];
    // A file of 150000 bytes arrives as 65536, 65536 and 18928, then a 0 ends the loop.
    for (std::int64_t n; (n = stream->Read(chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, static_cast<std::size_t>(n));
    return bytes;
}

}  // namespace

void SdlFiles::Install() {
    Files::SetReader(Read);
    Files::SetOpener(Open);
}

}  // namespace engine
