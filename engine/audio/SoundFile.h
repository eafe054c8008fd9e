#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// Reads 16-bit PCM from a sound file (libsndfile underneath), from bytes in memory or piece
/// by piece from a file.
class SoundFileReader {
public:
    SoundFileReader();
    ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    /// Opens the sound held in `bytes` (the reader keeps them).
    bool OpenBytes(std::string bytes, std::string* error);
    /// Opens a file for streaming through the engine's opener (Files::Open), so packaged
    /// assets stream too.
    bool OpenPath(const std::string& path, std::string* error);
    int frequency() const;
    int channels() const;
    std::int64_t frames() const;
    /// Reads up to `frames` frames into `out` (frames × channels values); returns frames read.
    std::int64_t Read(std::int16_t* out, std::int64_t frames);
    /// Moves to `frame` from the start; false when the file cannot seek.
    bool Seek(std::int64_t frame);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Writes a 16-bit PCM WAV file.
class SoundFileWriter {
public:
    SoundFileWriter();
    ~SoundFileWriter();
    SoundFileWriter(const SoundFileWriter&) = delete;
    SoundFileWriter& operator=(const SoundFileWriter&) = delete;

    bool Open(const std::string& path, int frequency, int channels, std::string* error);
    bool isOpen() const;
    /// Appends `frames` frames of interleaved samples.
    bool Write(const std::int16_t* samples, std::int64_t frames);
    /// Finishes the header; also done by the destructor.
    void Close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Writes a whole clip of interleaved samples as a WAV file; false with a reason.
bool WriteWav(const std::string& path, int frequency, int channels, const std::int16_t* samples,
              std::int64_t frames, std::string* error);

}  // namespace engine
