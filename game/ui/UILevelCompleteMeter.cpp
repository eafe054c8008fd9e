#include "game/ui/UILevelCompleteMeter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/CoinsText.h"
#include "game/services/Sfx.h"
#include "game/ui/StarSprite.h"

namespace game {

void UILevelCompleteMeter::OnEnable() {
    if (playOnAwake) Play();
}

void UILevelCompleteMeter::Play() {
    StartCoroutine(PlayCo());
}

void UILevelCompleteMeter::ShowPercent(float ratio) {
    if (textAmount)
        textAmount->SetText(CoinsText::FormatAmount(format, engine::Mathf::RoundToInt(ratio * 100.0f)));
}

engine::Routine UILevelCompleteMeter::PlayCo() {
    _popped = 0;
    for (auto& star : stars) StarSprite::Apply(star.get(), false);
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    static const std::vector<float> kDefaults{0.5f, 0.75f, 0.9f};
    const CoinsManager* wallet = CoinsManager::Instance();
    const std::vector<float> ratios = wallet ? wallet->starsRatios : kDefaults;
    std::size_t next = 0;
    float previous = 0;
    const float duration = value * speed;
    float elapsed = 0;
    while (elapsed < duration) {
        const float k = engine::Mathf::Clamp01(elapsed / duration);
        float fill = k * value;
        if (imageFill) imageFill->SetFillAmount(fill);
        ShowPercent(k * value);
        if (next < ratios.size() && previous < ratios[next] && ratios[next] <= fill) {
            if (imageFill) imageFill->SetFillAmount(ratios[next]);
            if (next < stars.size()) StartCoroutine(AppearCo(stars[next], appearTime));
            ++_popped;
            ++next;
        }
        previous = fill;
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    if (imageFill) imageFill->SetFillAmount(value);
    ShowPercent(value);
}

engine::Routine UILevelCompleteMeter::AppearCo(engine::Ref<engine::Image> star, float t) {
    const float grow = 0.75f * t;
    const float shrink = t - grow;
    const glm::vec3 small(1.0f), big = 1.2f * small;
    for (float e = 0; e < grow && star; e += engine::Time::deltaTime()) {
        star->transform()->SetLocalScale(glm::mix(small, big, engine::Mathf::Clamp01(e / grow)));
        co_await engine::NextFrame{};
    }
    if (!star) co_return;
    star->transform()->SetLocalScale(big);
    Sfx::Play(SfxID::Spark);
    StarSprite::Apply(star.get(), true);
    for (float e = 0; e < shrink && star; e += engine::Time::deltaTime()) {
        star->transform()->SetLocalScale(glm::mix(big, small, engine::Mathf::Clamp01(e / shrink)));
        co_await engine::NextFrame{};
    }
    if (star) star->transform()->SetLocalScale(small);
}

}  // namespace game
