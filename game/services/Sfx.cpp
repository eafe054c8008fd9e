/*
 * Answers a sound request by drawing a variant, finding a pooled source for it and playing it at a
 * random pitch. Awake must run first: it seeds the generator, builds the pool and copies the sound
 * table into the map that play and stopAll search. The request counts are held by the Engine,
 * apart from the Sfx object.
 */
#include "game/services/Sfx.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/core/Settings.h"
#include "game/services/KyVibrator.h"

namespace game {

namespace {
struct PlayCounts {
    std::array<int, Sfx::kSfxCount> counts{};
};
PlayCounts& Counts() {
    return engine::Engine::Current().Get<PlayCounts>();
}

// The order must follow the values of SfxID, because NameOf uses the value as index: Coins is 5
// and finds the sixth name.
constexpr std::array<const char*, Sfx::kSfxCount> kNames = {"Button",
                                                            "ToggleOn",
                                                            "ToggleOff",
                                                            "Error",
                                                            "CoinsRemoved",
                                                            "Coins",
                                                            "CoinsAdd",
                                                            "LevelCompleted",
                                                            "LevelFailed",
                                                            "CandySpawned",
                                                            "CandyCollided",
                                                            "LidOpened",
                                                            "LidClosed",
                                                            "DispenserMoveStarted",
                                                            "DispenserMoveEnded",
                                                            "DispenserHandleDown",
                                                            "DispenserHandleUp",
                                                            "Verbal",
                                                            "Spark"};
}  // namespace

std::string Sfx::SfxSound::ToString() const {
    return NameOf(sfxID);
}

std::string Sfx::NameOf(SfxID id) {
    const int i = static_cast<int>(id);
    return i >= 0 && i < kSfxCount ? kNames[static_cast<std::size_t>(i)] : "";
}

void Sfx::Awake() {
    SingletonComponent<Sfx>::Awake();
    // The same engine seed gives the same draws in every run.
    _random.seed(engine::Engine::Current().options().seed ^ 0x5f3759dfu);
    // Every source is made now: playing only searches this list.
    const int count = kSfxCount * maxPlayingSourcesPerClip;
    _audioSources.clear();
    // With the defaults this is 19 * 5 = 95 sources. They form one shared pool, and no sound has
    // sources reserved for it.
    _audioSources.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto* child = engine::GameObject::Create("Source" + std::to_string(i), transform());
        auto* source = child->AddComponent<engine::AudioSource>();
        source->outputAudioMixerGroup = audioMixerGroup;
        source->playOnAwake = false;
        source->spatialBlend = 0;
        source->loop = false;
        _audioSources.emplace_back(source);
    }
    _sfxDict.emplace();
    // Of two entries with the same identifier the later one wins here. The map holds copies, so
    // changing sfxSounds afterwards does not affect play.
    for (const SfxSound& s : sfxSounds) (*_sfxDict)[s.sfxID] = s;
}

engine::AudioSource* Sfx::Play(SfxID id) {
    const int i = static_cast<int>(id);
    // Counted before the instance is looked up, so a request without a player counts too.
    if (i >= 0 && i < kSfxCount) ++Counts().counts[static_cast<std::size_t>(i)];
    Sfx* sfx = Instance();
    return sfx ? sfx->play(id) : nullptr;
}

void Sfx::StopAll(SfxID id) {
    if (Sfx* sfx = Instance()) sfx->stopAll(id);
}

engine::AudioSource* Sfx::play(SfxID id) {
    if (!_sfxDict) return nullptr;
    auto it = _sfxDict->find(id);
    if (it == _sfxDict->end() || it->second.clips.empty()) return nullptr;
    const SfxSound& sound = it->second;
    const auto& clip =
        sound.clips[static_cast<std::size_t>(RandomIndex(static_cast<int>(sound.clips.size())))];
    if (!clip) return nullptr;
    engine::AudioSource* source = findFreeAudioSource(clip);
    if (!source) return nullptr;
    source->clip = clip;
    source->volume = sound.volume;
    source->pitch = RandomPitch(sound.pitchStart, sound.pitchEnd);
    source->Play();
    // Reached only once a source is playing, so a dropped sound does not vibrate. Vibrate then
    // asks the settings as well.
    if (vibrationEnabled && sound.vibrate) Vibrate();
    return source;
}

void Sfx::stopAll(SfxID id) {
    const SfxSound* sound = nullptr;
    if (_sfxDict) {
        auto it = _sfxDict->find(id);
        if (it != _sfxDict->end()) sound = &it->second;
    }
    if (!sound || sound->clips.empty()) return;
    stopPlayingAudioSources(
        sound->clips[static_cast<std::size_t>(RandomIndex(static_cast<int>(sound->clips.size())))]);
}

// The high 32 bits of draw * count spread the 32-bit draw over 0 to count - 1. With count 3, a
// draw of 2147483648 gives 6442450944, and shifted right by 32 that is 1. For a count of 1 or less
// nothing is drawn.
int Sfx::RandomIndex(int count) {
    return count > 1 ? static_cast<int>(
                           static_cast<std::uint64_t>(_random()) * static_cast<std::uint64_t>(count) >> 32)
                     : 0;
}

// The divisor is the generator's largest value, so the factor runs from 0 to 1. From 0.9 to 1.1, a
// draw in the middle gives about 1.0.
float Sfx::RandomPitch(float from, float to) {
    // Both ends included, as the engine's own draw.
    return from + (to - from) * static_cast<float>(static_cast<double>(_random()) / 4294967295.0);
}

void Sfx::Vibrate() {
    if (Settings::Instance().vibration) KyVibrator::Vibrate(vibrationDuration);
}

bool Sfx::HasSfxSound(SfxID id) const {
    return FindSfxSound(id) != nullptr;
}

const Sfx::SfxSound* Sfx::FindSfxSound(SfxID id) const {
    for (const SfxSound& s : sfxSounds)
        if (s.sfxID == id) return &s;
    return nullptr;
}

engine::AudioSource* Sfx::findFreeAudioSource() {
    for (auto& s : _audioSources)
        if (s && !s->isPlaying()) return s.get();
    return nullptr;
}

engine::AudioSource* Sfx::findFreeAudioSource(const std::shared_ptr<engine::AudioClip>& clip) {
    // Only the first source already playing this clip decides: it restarts once it has
    // played long enough, else the request is dropped.
    for (auto& s : _audioSources) {
        if (!s || s->clip != clip || !s->isPlaying()) continue;
        // With the threshold at 0.25, a clip 0.1 s in drops the new request, while one 0.3 s in is
        // stopped and its source reused.
        if (s->time() > timeSameClipThreshold) {
            s->Stop();
            return s.get();
        }
        return nullptr;
    }
    // Reached only when no source is playing this clip; the result is null when the whole pool is
    // busy.
    return findFreeAudioSource();
}

void Sfx::stopPlayingAudioSources(const std::shared_ptr<engine::AudioClip>& clip) {
    for (auto& s : _audioSources)
        if (s && s->clip == clip && s->isPlaying()) s->Stop();
}

int Sfx::PlayedCount(SfxID id) {
    // Identifiers outside the list are not counted by Play, and here they give 0.
    const int i = static_cast<int>(id);
    return i >= 0 && i < kSfxCount ? Counts().counts[static_cast<std::size_t>(i)] : 0;
}

void Sfx::ResetPlayedCounts() {
    Counts().counts.fill(0);
}

}  // namespace game
