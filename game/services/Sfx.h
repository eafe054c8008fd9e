#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/SingletonComponent.h"

namespace engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace game {

/// Sound effects by identifier from a fixed pool of sources, with random variants and pitch,
/// a guard against stacking one clip, and an optional vibration per sound.
class Sfx : public SingletonComponent<Sfx> {
public:
    enum class SfxID : int {
        Button = 0,
        ToggleOn = 1,
        ToggleOff = 2,
        Error = 3,
        CoinsRemoved = 4,
        Coins = 5,
        CoinsAdd = 6,
        LevelCompleted = 7,
        LevelFailed = 8,
        CandySpawned = 9,
        CandyCollided = 10,
        LidOpened = 11,
        LidClosed = 12,
        DispenserMoveStarted = 13,
        DispenserMoveEnded = 14,
        DispenserHandleDown = 15,
        DispenserHandleUp = 16,
        Verbal = 17,
        Spark = 18,
    };
    static constexpr int kSfxCount = 19;

    /// One entry of the sound table.
    struct SfxSound {
        SfxID sfxID = SfxID::Button;
        /// The variants; one is drawn at random for each play.
        std::vector<std::shared_ptr<engine::AudioClip>> clips;
        float volume = 1.0f;
        float pitchStart = 1.0f;
        float pitchEnd = 1.0f;
        bool vibrate = false;
        /// The name of its identifier.
        std::string ToString() const;
    };

    /// Seconds a clip must have played before the same clip may restart.
    float timeSameClipThreshold = 0.25f;
    /// Sources per identifier in the pool.
    int maxPlayingSourcesPerClip = 5;
    /// Milliseconds of one vibration.
    int vibrationDuration = 125;
    /// Copy of the vibration switch, kept current by the settings loader and panel.
    bool vibrationEnabled = false;
    engine::AudioMixerGroup* audioMixerGroup = nullptr;
    std::vector<SfxSound> sfxSounds;

    /// Plays `id` on the singleton; the source playing it, or nullptr when nothing plays.
    static engine::AudioSource* Play(SfxID id);
    /// Stops every pooled source playing one (randomly drawn) clip of `id`.
    static void StopAll(SfxID id);
    engine::AudioSource* play(SfxID id);
    void stopAll(SfxID id);
    /// One vibration, only when the vibration switch of the settings is on.
    void Vibrate();
    bool HasSfxSound(SfxID id) const;
    /// First table entry for `id`, or nullptr.
    const SfxSound* FindSfxSound(SfxID id) const;

    engine::AudioSource* findFreeAudioSource();
    engine::AudioSource* findFreeAudioSource(const std::shared_ptr<engine::AudioClip>& clip);
    void stopPlayingAudioSources(const std::shared_ptr<engine::AudioClip>& clip);
    const std::vector<engine::Ref<engine::AudioSource>>& audioSources() const { return _audioSources; }

    /// The name of an identifier ("CandyCollided"); empty for a value outside the list.
    static std::string NameOf(SfxID id);
    /// How often `id` was asked for since the engine started, played or not (test hook).
    static int PlayedCount(SfxID id);
    static void ResetPlayedCounts();

    void Awake() override;

private:
    std::vector<engine::Ref<engine::AudioSource>> _audioSources;
    std::optional<std::map<SfxID, SfxSound>> _sfxDict;
    // Sounds draw from their own generator: whether the clips exist must not change the
    // candies of a seeded run.
    std::mt19937 _random;
    int RandomIndex(int count);
    float RandomPitch(float from, float to);
};

using SfxID = Sfx::SfxID;

}  // namespace game
