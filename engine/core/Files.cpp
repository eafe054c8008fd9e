/*
 * Serves reads through two replaceable functions, one for whole files and one for streams, each
 * kept in a function-local static that starts with the standard library's version. ReadText, Open
 * and Exists use whichever is installed, while WriteText goes straight to the local file system.
 */
#include "engine/core/Files.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

std::optional<std::string> ReadWithStreams(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    // An empty file gives an empty string: the insert fails, but that marks only the output
    // stream. Nothing is returned only when the open fails.
    out << in.rdbuf();
    return out.str();
}

class StdioStream final : public Files::Stream {
public:
    // Takes ownership of `f`, which must not be null since the destructor closes it.
    explicit StdioStream(std::FILE* f) : f_(f) {}
    ~StdioStream() override { std::fclose(f_); }
    std::int64_t Size() override {
        struct stat st {};
        return fstat(fileno(f_), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
    }
    std::int64_t Read(void* out, std::int64_t bytes) override {
        // A negative count would become a huge size_t, so it reads nothing.
        return bytes > 0 ? static_cast<std::int64_t>(std::fread(out, 1, static_cast<std::size_t>(bytes), f_))
                         : 0;
    }
    std::int64_t Seek(std::int64_t offset, int whence) override {
        if (fseeko(f_, static_cast<off_t>(offset), whence) != 0) return -1;
        return Tell();
    }
    std::int64_t Tell() override { return static_cast<std::int64_t>(ftello(f_)); }

private:
    std::FILE* f_;
};

std::unique_ptr<Files::Stream> OpenWithStdio(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {  // a folder opens but reads nothing
        std::fclose(f);
        return nullptr;
    }
    return std::make_unique<StdioStream>(f);
}

// Process-wide on purpose: which reader serves files is a fact of the platform, not of a run.
Files::Reader& CurrentReader() {
    static Files::Reader reader = ReadWithStreams;
    return reader;
}
Files::Opener& CurrentOpener() {
    static Files::Opener opener = OpenWithStdio;
    return opener;
}

}  // namespace

std::optional<std::string> Files::ReadText(const std::string& path) {
    return CurrentReader()(path);
}

std::unique_ptr<Files::Stream> Files::Open(const std::string& path) {
    return CurrentOpener()(path);
}

bool Files::Exists(const std::string& path) {
    // The stream closes again at once. With the stdio opener a folder counts as missing.
    return Open(path) != nullptr;
}

void Files::SetReader(Reader reader) {
    CurrentReader() = reader ? std::move(reader) : ReadWithStreams;
}

void Files::SetOpener(Opener opener) {
    CurrentOpener() = opener ? std::move(opener) : OpenWithStdio;
}

bool Files::WriteText(const std::string& path, const std::string& text) {
    std::error_code ec;
    const std::filesystem::path target(path);
    // An error here is not returned directly: without the folder, opening the temp file fails
    // next.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        // Flushing brings out write errors while the old file is still intact; leaving the scope
        // closes the stream before the rename.
        if (!out.flush()) return false;
    }
    std::filesystem::rename(tmp, target, ec);
    return !ec;
}

}  // namespace engine
