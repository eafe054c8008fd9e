/*
 * Makes clips from samples in memory or from a sound file. Both load types go through the same
 * reader and the same format check; after that an in-memory clip decodes all its samples, while a
 * streamed one keeps just its path and the figures from the header.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>

#include "engine/audio/SoundFile.h"
#include "engine/core/Files.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels,
                                             std::vector<std::int16_t> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->frequency_ = frequency;
    // A channel count below 1 becomes mono, which also keeps the division below from dividing by
    // zero.
    clip->channels_ = channels > 0 ? channels : 1;
    // Counted before the samples are moved away. An incomplete last frame is not counted: 7 stereo
    // samples make 3 frames.
    clip->frames_ = static_cast<std::int64_t>(samples.size()) / clip->channels_;
    clip->data_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, LoadType type, std::string* error) {
    SoundFileReader reader;
    std::string why;
    if (type == LoadType::Streaming) {
        if (!reader.OpenPath(path, &why)) {
            if (error) *error = path + ": " + why;
            return nullptr;
        }
    } else {
        auto bytes = Files::ReadText(path);
        if (!bytes) {
            if (error) *error = path + ": cannot be read";
            return nullptr;
        }
        if (!reader.OpenBytes(std::move(*bytes), &why)) {
            if (error) *error = path + ": " + why;
            return nullptr;
        }
    }
    if (reader.channels() < 1 || reader.channels() > 2 || reader.frequency() < 8000 || reader.frames() <= 0) {
        if (error) *error = path + ": only mono or stereo sounds of 8 kHz and more are played";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::filesystem::path(path).stem().string();
    clip->path_ = path;
    clip->frequency_ = reader.frequency();
    clip->channels_ = reader.channels();
    clip->frames_ = reader.frames();
    clip->loadType_ = type;
    if (type == LoadType::DecompressOnLoad) {
        clip->data_.resize(static_cast<std::size_t>(clip->frames_ * clip->channels_));
        // Read reports how many frames it really delivered, so a file shorter than its header
        // claims gets a matching length, and the second resize drops the unfilled tail.
        clip->frames_ = reader.Read(clip->data_.data(), clip->frames_);
        clip->data_.resize(static_cast<std::size_t>(clip->frames_ * clip->channels_));
    }
    return clip;
}

}  // namespace engine
