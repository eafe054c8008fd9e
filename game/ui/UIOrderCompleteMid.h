#pragma once
#include <memory>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

/// The result's swoosh: a winning one from two stars up, a losing one below, as the stars of
/// the level-completed panel it sits in say; and the plain swoosh of the view's entrance.
class UIOrderCompleteMid : public engine::Component, public engine::IAnimationEventReceiver {
public:
    engine::Ref<engine::AudioSource> audioSrcSwoosh;
    engine::Ref<engine::AudioSource> audioSrcSwoosh2;
    std::shared_ptr<engine::AudioClip> clipWin;
    std::shared_ptr<engine::AudioClip> clipLost;
    float delay = 0;
    bool playOnAwake = true;

    void Play();
    /// Plays `audioSrcSwoosh` once; the view's animation calls it as the view comes in.
    void PlaySwoosh();
    void OnEnable() override;
    void OnAnimationEvent(const std::string& function) override;

private:
    engine::Routine PlayCo();
};

}  // namespace game
