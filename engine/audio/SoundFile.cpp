/*
 * Reads and writes 16-bit samples through libsndfile. A reader opens either on bytes it holds or
 * on an engine file stream, and in both cases libsndfile pulls its data through a table of
 * callbacks whose user pointer is that source. After a failed open the reader is empty, and its
 * queries answer 0 or false. The writer goes straight to a path and must be closed for the WAV
 * header to be complete; WriteWav does open, write and close in one call.
 */
#include "engine/audio/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/core/Files.h"

namespace engine {

namespace {

// libsndfile reads a sound held in memory through these callbacks, so files can come from
// the engine's reader (packaged assets on Android).
struct MemoryFile {
    std::string bytes;
    sf_count_t position = 0;
};

sf_count_t MemLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(f->bytes.size());
    // The last case counts from the end. The target is then held inside the data: with 100 bytes,
    // -10 from the end gives 90, and +10 from the end stays at 100.
    sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? f->position + offset : size + offset;
    f->position = std::clamp<sf_count_t>(to, 0, size);
    return f->position;
}

sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(f->bytes.size());
    // Cut to what is left: 20 bytes asked at position 90 of 100 give 10, and at the end 0, which
    // libsndfile takes as the end of the file.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - f->position));
    std::memcpy(ptr, f->bytes.data() + f->position, static_cast<std::size_t>(n));
    f->position += n;
    return n;
}

// The callback tables are opened for reading only, so this just fills the write slot.
sf_count_t MemWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t MemTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

// Streamed sounds are read piece by piece through the engine's opener.
sf_count_t StreamLength(void* user) {
    return static_cast<Files::Stream*>(user)->Size();
}

sf_count_t StreamSeek(sf_count_t offset, int whence, void* user) {
    return static_cast<Files::Stream*>(user)->Seek(offset, whence);
}

sf_count_t StreamRead(void* ptr, sf_count_t count, void* user) {
    return static_cast<Files::Stream*>(user)->Read(ptr, count);
}

sf_count_t StreamTell(void* user) {
    return static_cast<Files::Stream*>(user)->Tell();
}

}  // namespace

struct SoundFileReader::Impl {
    SNDFILE* file = nullptr;
    SF_INFO info{};
    MemoryFile memory;
    std::unique_ptr<Files::Stream> stream;  // streamed from a file
    // The body runs before the members go, so the bytes or the stream behind the callbacks still
    // exist while sf_close runs.
    ~Impl() {
        if (file) sf_close(file);
    }
};

// Defaulted here, where Impl is complete, as unique_ptr needs that to delete it.
SoundFileReader::SoundFileReader() = default;
SoundFileReader::~SoundFileReader() = default;

bool SoundFileReader::OpenBytes(std::string bytes, std::string* error) {
    impl_ = std::make_unique<Impl>();
    // The bytes move into Impl before the open, since libsndfile gets a pointer to them and reads
    // through it for as long as the file is open.
    impl_->memory.bytes = std::move(bytes);
    static SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    impl_->file = sf_open_virtual(&io, SFM_READ, &impl_->info, &impl_->memory);
    if (!impl_->file) {
        if (error) *error = sf_strerror(nullptr);
        impl_.reset();
        return false;
    }
    return true;
}

bool SoundFileReader::OpenPath(const std::string& path, std::string* error) {
    impl_ = std::make_unique<Impl>();
    impl_->stream = Files::Open(path);
    if (!impl_->stream) {
        if (error) *error = "cannot be read";
        impl_.reset();
        return false;
    }
    static SF_VIRTUAL_IO io{StreamLength, StreamSeek, StreamRead, MemWrite, StreamTell};
    impl_->file = sf_open_virtual(&io, SFM_READ, &impl_->info, impl_->stream.get());
    if (impl_->file) return true;
    if (error) *error = sf_strerror(nullptr);
    impl_.reset();
    return false;
}

int SoundFileReader::frequency() const {
    return impl_ ? impl_->info.samplerate : 0;
}
int SoundFileReader::channels() const {
    return impl_ ? impl_->info.channels : 0;
}
std::int64_t SoundFileReader::frames() const {
    return impl_ ? impl_->info.frames : 0;
}

std::int64_t SoundFileReader::Read(std::int16_t* out, std::int64_t frames) {
    // Counts in frames and converts other sample formats to 16 bits; fewer than asked means the
    // end or an error.
    return impl_ ? sf_readf_short(impl_->file, out, frames) : 0;
}

bool SoundFileReader::Seek(std::int64_t frame) {
    // sf_seek returns the new frame or -1, so a refused seek compares unequal.
    return impl_ && sf_seek(impl_->file, frame, SEEK_SET) == frame;
}

struct SoundFileWriter::Impl {
    SNDFILE* file = nullptr;
    int channels = 0;
};

SoundFileWriter::SoundFileWriter() : impl_(std::make_unique<Impl>()) {}
SoundFileWriter::~SoundFileWriter() {
    Close();
}

bool SoundFileWriter::Open(const std::string& path, int frequency, int channels, std::string* error) {
    // Finishes a file still open, so one writer can be used for several in turn.
    Close();
    std::error_code ec;
    const std::filesystem::path target(path);
    // A failure here is not reported on its own; it shows when sf_open fails below.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    SF_INFO info{};
    info.samplerate = frequency;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    impl_->file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!impl_->file) {
        if (error) *error = std::string("cannot write ") + path + ": " + sf_strerror(nullptr);
        return false;
    }
    impl_->channels = channels;
    return true;
}

bool SoundFileWriter::isOpen() const {
    return impl_->file != nullptr;
}

bool SoundFileWriter::Write(const std::int16_t* samples, std::int64_t frames) {
    return impl_->file && sf_writef_short(impl_->file, samples, frames) == frames;
}

void SoundFileWriter::Close() {
    if (impl_ && impl_->file) sf_close(impl_->file);
    if (impl_) impl_->file = nullptr;
}

bool WriteWav(const std::string& path, int frequency, int channels, const std::int16_t* samples,
              std::int64_t frames, std::string* error) {
    SoundFileWriter w;
    if (!w.Open(path, frequency, channels, error)) return false;
    if (!w.Write(samples, frames)) {
        if (error) *error = "cannot write the samples of " + path;
        return false;
    }
    w.Close();
    return true;
}

}  // namespace engine
