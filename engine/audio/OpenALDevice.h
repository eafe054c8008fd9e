#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

/// The OpenAL Soft backend: a fixed set of sources (voices), buffers for in-memory clips,
/// queued buffers for streamed ones, and the loopback render. OpenAL types stay in the .cpp,
/// so a port swaps this file.
class OpenALDevice {
public:
    enum class Kind { Output, Loopback };

    /// Opens an output (`name`, empty for the default), or a loopback device rendering 16-bit
    /// stereo at `frequency`. nullptr with a reason when there is no device.
    static std::unique_ptr<OpenALDevice> Open(Kind kind, const std::string& name, int frequency, int voices,
                                              std::string* why);
    ~OpenALDevice();

    Kind kind() const;
    int frequency() const;
    /// Sources made at open; fewer than asked when the device allows fewer.
    int voices() const;
    /// Starts `clip` on voice `v` from `offset` seconds.
    void Play(int v, const std::shared_ptr<AudioClip>& clip, bool loop, float gain, float pitch,
              float offset);
    void Stop(int v);
    void SetGain(int v, float gain);
    void SetPitch(int v, float pitch);
    /// Refills the queues of streamed voices.
    void FeedStreams();
    /// Loopback only: renders `frames` stereo frames into `out`.
    void Render(std::int16_t* out, int frames);
    /// Pauses or resumes the whole device (the app went to the background).
    void SetPaused(bool paused);

private:
    OpenALDevice();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
