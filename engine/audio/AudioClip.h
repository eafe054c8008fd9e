#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A sound: 16-bit interleaved PCM held in memory, or a file read piece by piece while it
/// plays (long music).
class AudioClip {
public:
    enum class LoadType { DecompressOnLoad, Streaming };

    /// A clip from samples made in code; `samples` holds frames × channels values.
    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, int channels,
                                             std::vector<std::int16_t> samples);
    /// Reads a sound file (WAV). A streamed clip reads only the header now. nullptr and a
    /// reason in `error` when the file is missing or not a sound.
    static std::shared_ptr<AudioClip> Load(const std::string& path, LoadType type,
                                           std::string* error = nullptr);

    const std::string& name() const { return name_; }
    /// Sample rate in Hz.
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    /// Length in frames (one sample per channel).
    std::int64_t samples() const { return frames_; }
    /// Length in seconds.
    float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }
    LoadType loadType() const { return loadType_; }
    /// The samples of an in-memory clip; empty for a streamed one.
    const std::vector<std::int16_t>& data() const { return data_; }
    /// The file a streamed clip reads.
    const std::string& path() const { return path_; }

private:
    std::string name_, path_;
    int frequency_ = 0, channels_ = 0;
    std::int64_t frames_ = 0;
    LoadType loadType_ = LoadType::DecompressOnLoad;
    std::vector<std::int16_t> data_;
};

}  // namespace engine
