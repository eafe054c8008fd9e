/*
 * Plays clips on a fixed pool of OpenAL sources, one per voice number, to an output device or into
 * a loopback buffer that the caller asks for. Open builds the device, the context and the sources
 * in that order, and the al calls of the other methods act on the context it made current. Play
 * takes one of two paths: an in-memory clip gets a single cached buffer, a streamed one a reader
 * and a small queue of buffers. FeedStreams must then be called regularly to refill those queues,
 * and Stop or the destructor takes either path apart.
 */
#include "engine/audio/OpenALDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundFile.h"

namespace engine {

namespace {

// The queue drains faster at a higher pitch: at 44.1 kHz and pitch 2 its 32768 frames last about
// 0.37 s, the longest gap FeedStreams may then leave.
constexpr int kStreamBuffers = 4;
// Frames per streamed buffer: four of them hold about 0.7 s at 44.1 kHz, far more than a frame.
constexpr int kStreamFrames = 8192;

ALenum FormatOf(int channels) {
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

}  // namespace

struct OpenALDevice::Impl {
    Kind kind = Kind::Output;
    int frequency = 44100;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool canPause = false;
    std::vector<ALuint> sources;
    // One buffer per in-memory clip, kept (with the clip) until the device closes.
    std::map<const AudioClip*, std::pair<std::shared_ptr<AudioClip>, ALuint>> buffers;

    struct Stream {
        std::unique_ptr<SoundFileReader> reader;
        std::shared_ptr<AudioClip> clip;
        std::array<ALuint, kStreamBuffers> buffers{};
        bool loop = false;
        bool ended = false;
    };
    std::vector<Stream> streams;  // one slot per voice; a reader only while a streamed clip plays
    std::vector<std::int16_t> scratch;

    // The map is keyed by the clip's address, and the shared pointer stored beside the buffer
    // keeps that address from being reused by another clip. The samples are uploaded once and
    // shared by the voices that play the clip.
    ALuint BufferOf(const std::shared_ptr<AudioClip>& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) return it->second.second;
        ALuint b = 0;
        alGenBuffers(1, &b);
        alBufferData(b, FormatOf(clip->channels()), clip->data().data(),
                     static_cast<ALsizei>(clip->data().size() * sizeof(std::int16_t)), clip->frequency());
        buffers.emplace(clip.get(), std::make_pair(clip, b));
        return b;
    }

    // Fills one queue buffer from the stream; false at the end of a clip that does not loop.
    bool Fill(Stream& s, ALuint buffer) {
        const int ch = s.clip->channels();
        scratch.resize(static_cast<std::size_t>(kStreamFrames * ch));
        std::int64_t got = 0;
        // Counts frames, not samples, so the write position is got * ch. A 10000-frame clip that
        // does not loop gives 8192 frames, then 1808, and the third call returns false; a looping
        // 3000-frame clip goes round inside one buffer.
        while (got < kStreamFrames) {
            const std::int64_t n = s.reader->Read(scratch.data() + got * ch, kStreamFrames - got);
            if (n > 0) {
                got += n;
                continue;
            }
            if (!s.loop || !s.reader->Seek(0)) break;  // a loop goes on from the first frame, seamless
        }
        if (got == 0) return false;
        alBufferData(buffer, FormatOf(ch), scratch.data(),
                     static_cast<ALsizei>(got * ch * sizeof(std::int16_t)), s.clip->frequency());
        return true;
    }

    void StopStream(int v) {
        Stream& s = streams[static_cast<std::size_t>(v)];
        if (!s.reader) return;
        // Stopped first, because OpenAL refuses to change the buffer of a playing source; setting
        // buffer 0 then drops the whole queue and frees its buffers for the voice's next stream.
        alSourceStop(sources[static_cast<std::size_t>(v)]);
        alSourcei(sources[static_cast<std::size_t>(v)], AL_BUFFER, 0);
        s.reader.reset();
        s.clip.reset();
    }
};

OpenALDevice::OpenALDevice() : impl_(std::make_unique<Impl>()) {}

OpenALDevice::~OpenALDevice() {
    // Without a context there is nothing left to free: Open closes the device itself on its
    // failing paths.
    if (!impl_->context) return;
    for (std::size_t v = 0; v < impl_->sources.size(); ++v) impl_->StopStream(static_cast<int>(v));
    // Sources go before buffers, since OpenAL will not delete a buffer still attached to a source,
    // and both need the context current.
    if (!impl_->sources.empty()) {
        alSourceStopv(static_cast<ALsizei>(impl_->sources.size()), impl_->sources.data());
        alDeleteSources(static_cast<ALsizei>(impl_->sources.size()), impl_->sources.data());
    }
    for (auto& s : impl_->streams)
        if (s.buffers[0]) alDeleteBuffers(kStreamBuffers, s.buffers.data());
    for (auto& [clip, entry] : impl_->buffers) alDeleteBuffers(1, &entry.second);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
}

std::unique_ptr<OpenALDevice> OpenALDevice::Open(Kind kind, const std::string& name, int frequency,
                                                 int voices, std::string* why) {
    std::unique_ptr<OpenALDevice> d(new OpenALDevice());
    Impl& m = *d->impl_;
    m.kind = kind;
    m.frequency = frequency;
    std::vector<ALCint> attrs;
    if (kind == Kind::Loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            if (why) *why = "OpenAL has no loopback device";
            return nullptr;
        }
        m.device = alcLoopbackOpenDeviceSOFT(nullptr);
        // Render writes 16-bit stereo, so a loopback device that cannot mix to it is closed here
        // and reported below as no device.
        if (m.device &&
            !alcIsRenderFormatSupportedSOFT(m.device, frequency, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
            alcCloseDevice(m.device);
            m.device = nullptr;
        }
        attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT};
    } else {
        m.device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    }
    if (!m.device) {
        if (why) *why = "no audio output device";
        return nullptr;
    }
    attrs.insert(attrs.end(),
                 {ALC_FREQUENCY, frequency, ALC_MONO_SOURCES, voices, ALC_STEREO_SOURCES, voices, 0});
    m.context = alcCreateContext(m.device, attrs.data());
    if (!m.context || !alcMakeContextCurrent(m.context)) {
        if (m.context) alcDestroyContext(m.context);
        m.context = nullptr;
        alcCloseDevice(m.device);
        if (why) *why = "the audio device refused a context";
        return nullptr;
    }
    m.canPause = alcIsExtensionPresent(m.device, "ALC_SOFT_pause_device");
    for (int i = 0; i < voices; ++i) {
        ALuint s = 0;
        // Clears an older error, so the check after alGenSources speaks for this source alone. The
        // first refusal ends the pool, and voices() reports what was made: 32 asked and 20 granted
        // leaves voices 0 to 19.
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) break;
        // Flat sound: every source plays at the listener, as the game has no positional audio.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0);
        m.sources.push_back(s);
    }
    m.streams.resize(m.sources.size());
    return d;
}

OpenALDevice::Kind OpenALDevice::kind() const {
    return impl_->kind;
}
int OpenALDevice::frequency() const {
    return impl_->frequency;
}
int OpenALDevice::voices() const {
    return static_cast<int>(impl_->sources.size());
}

void OpenALDevice::Play(int v, const std::shared_ptr<AudioClip>& clip, bool loop, float gain, float pitch,
                        float offset) {
    if (v < 0 || v >= voices() || !clip) return;
    const ALuint src = impl_->sources[static_cast<std::size_t>(v)];
    // Detaches the voice's earlier buffer or queue, as a source cannot hold a queue and a single
    // buffer at once.
    Stop(v);
    alSourcef(src, AL_GAIN, gain);
    alSourcef(src, AL_PITCH, std::clamp(pitch, 0.01f, 8.0f));
    if (clip->loadType() == AudioClip::LoadType::Streaming) {
        auto& s = impl_->streams[static_cast<std::size_t>(v)];
        auto reader = std::make_unique<SoundFileReader>();
        if (!reader->OpenPath(clip->path(), nullptr)) return;
        if (offset > 0) reader->Seek(static_cast<std::int64_t>(offset * clip->frequency()));
        // OpenAL never hands out the name 0, so a zero first entry means the voice has no buffers
        // yet. Once made, they serve its later streams too.
        if (!s.buffers[0]) alGenBuffers(kStreamBuffers, s.buffers.data());
        s.reader = std::move(reader);
        s.clip = clip;
        s.loop = loop;
        s.ended = false;
        alSourcei(src, AL_LOOPING, AL_FALSE);  // the queue loops, not the source
        int queued = 0;
        // A short clip may fill fewer than four buffers, and the rest stay unqueued. With none
        // filled, as when the offset lies at the end of a clip that does not loop, the voice is
        // released without playing.
        for (ALuint b : s.buffers) {
            if (!impl_->Fill(s, b)) break;
            alSourceQueueBuffers(src, 1, &b);
            ++queued;
        }
        if (queued == 0) {
            impl_->StopStream(v);
            return;
        }
    } else {
        alSourcei(src, AL_BUFFER, static_cast<ALint>(impl_->BufferOf(clip)));
        // Set either way, since the source keeps the value from whatever it played before.
        alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        if (offset > 0) alSourcef(src, AL_SEC_OFFSET, offset);
    }
    alSourcePlay(src);
}

void OpenALDevice::Stop(int v) {
    if (v < 0 || v >= voices()) return;
    if (impl_->streams[static_cast<std::size_t>(v)].reader) {
        impl_->StopStream(v);
        return;
    }
    const ALuint src = impl_->sources[static_cast<std::size_t>(v)];
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, 0);
}

void OpenALDevice::SetGain(int v, float gain) {
    if (v >= 0 && v < voices()) alSourcef(impl_->sources[static_cast<std::size_t>(v)], AL_GAIN, gain);
}

void OpenALDevice::SetPitch(int v, float pitch) {
    if (v >= 0 && v < voices())
        alSourcef(impl_->sources[static_cast<std::size_t>(v)], AL_PITCH, std::clamp(pitch, 0.01f, 8.0f));
}

void OpenALDevice::FeedStreams() {
    for (std::size_t v = 0; v < impl_->streams.size(); ++v) {
        auto& s = impl_->streams[v];
        if (!s.reader || s.ended) continue;
        const ALuint src = impl_->sources[v];
        ALint processed = 0;
        alGetSourcei(src, AL_BUFFERS_PROCESSED, &processed);
        // Each played buffer leaves the front of the queue, is refilled and joins the back, so the
        // sound keeps its order. When nothing is left to read, the buffer stays out and the stream
        // is marked as ended.
        while (processed-- > 0) {
            ALuint b = 0;
            alSourceUnqueueBuffers(src, 1, &b);
            if (!impl_->Fill(s, b)) {
                s.ended = true;
                break;
            }
            alSourceQueueBuffers(src, 1, &b);
        }
        // A queue that ran dry (a long stall) stops the source: start it again.
        ALint state = 0;
        // Read after the refill, so a restart finds fresh buffers queued. An ended stream is left
        // stopped.
        alGetSourcei(src, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED && !s.ended) alSourcePlay(src);
    }
}

void OpenALDevice::Render(std::int16_t* out, int frames) {
    if (impl_->kind == Kind::Loopback && frames > 0) alcRenderSamplesSOFT(impl_->device, out, frames);
}

void OpenALDevice::SetPaused(bool paused) {
    if (!impl_->canPause) return;
    if (paused)
        alcDevicePauseSOFT(impl_->device);
    else
        alcDeviceResumeSOFT(impl_->device);
}

}  // namespace engine
