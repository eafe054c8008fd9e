/*
 * Runs the pop as one coroutine on frame time: grow to 1.2, sound and lit look at the peak, then
 * shrink to 1. The star is tested again after each wait, so one that is gone ends the pop quietly.
 */
#include "game/ui/StarPop.h"

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/services/Sfx.h"
#include "game/ui/StarSprite.h"

namespace game {

engine::Routine StarPop::AppearCo(engine::Ref<engine::Image> star, engine::Ref<engine::AudioSource> source,
                                  std::shared_ptr<engine::AudioClip> clip, float t) {
    // A t of 0.4 gives 0.3 s of growth and 0.1 s of shrinking.
    const float grow = 0.75f * t;
    const float shrink = t - grow;
    const glm::vec3 small(1.0f), big = 1.2f * small;
    for (float e = 0; e < grow && star; e += engine::Time::deltaTime()) {
        star->transform()->SetLocalScale(glm::mix(small, big, engine::Mathf::Clamp01(e / grow)));
        co_await engine::NextFrame{};
    }
    if (!star) co_return;
    // The loop ends without having drawn the full size, so the exact peak is set here.
    star->transform()->SetLocalScale(big);
    if (source && clip) {
        source->clip = clip;
        source->Play();
    } else {
        Sfx::Play(SfxID::Spark);
    }
    StarSprite::Apply(star.get(), true);
    for (float e = 0; e < shrink && star; e += engine::Time::deltaTime()) {
        star->transform()->SetLocalScale(glm::mix(big, small, engine::Mathf::Clamp01(e / shrink)));
        co_await engine::NextFrame{};
    }
    if (star) star->transform()->SetLocalScale(small);
}

}  // namespace game
