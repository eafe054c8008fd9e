/*
 * Flies coin icons from a screen point to a target and counts a CoinsText up as they land. Play
 * sets the counter to its start value and launches FlyCo, which makes the coins hidden, moves them
 * frame by frame and removes them as they arrive. The run ends with the counter at the exact end
 * value and the target at normal size.
 */
#include "game/ui/CoinsFlight.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CoinsText.h"
#include "game/services/Sfx.h"
#include "game/ui/UIStyle.h"

namespace game {

namespace {

glm::vec2 Centre(const engine::RectTransform& rect) {
    const auto c = rect.GetWorldCorners();
    return (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
}

}  // namespace

void CoinsFlight::Play(glm::vec2 from, int start, int end) {
    if (counter) counter->SetValue(start);
    StartCoroutine(FlyCo(from, start, end));
}

engine::Routine CoinsFlight::FlyCo(glm::vec2 from, int start, int end) {
    _playing = true;
    const auto& p = UIStyle::colors();
    const int n = std::max(1, coinCount);
    std::vector<engine::Ref<engine::RectTransform>> coins;
    for (int i = 0; i < n; ++i) {
        auto* coin = UIStyle::CurrencyIcon(transform(), engine::ShapeKind::Coin, {0, 0}, coinSize);
        coin->SetRaycastTarget(false);
        coin->SetColor(p.gold);
        coin->transform()->SetPosition({from, 0});
        coin->gameObject()->SetActive(false);
        coins.emplace_back(coin->rectTransform());
    }
    // Each coin leaves a little after the previous one, on its own arc out of the panel.
    const float total = flightTime + stagger * static_cast<float>(n - 1);
    // Coins start in order and fly equally long, so they land in order: landed is both the count
    // and the index of the first coin still in flight.
    int landed = 0;
    for (float t = 0;; t += engine::Time::unscaledDeltaTime()) {
        const glm::vec2 to = target ? Centre(*target) : from;
        for (int i = landed; i < n; ++i) {
            engine::RectTransform* coin = coins[static_cast<std::size_t>(i)].get();
            if (!coin) continue;
            // With the defaults, coin 2 leaves at 0.14 s; at t = 0.25 its k is 0.11 / 0.55 = 0.2.
            const float k = std::clamp((t - stagger * static_cast<float>(i)) / flightTime, 0.0f, 1.0f);
            coin->gameObject()->SetActive(k > 0);
            const float ease = k * k * (3 - 2 * k);
            // A sideways bow of -120, 0 or 120; the sine is zero at both ends, so the arc still
            // starts at from and ends at the target.
            const float side = (static_cast<float>(i % 3) - 1.0f) * 120.0f;
            const glm::vec2 bend(side * std::sin(k * 3.14159265f), 0);
            coin->transform()->SetPosition({from + (to - from) * ease + bend, 0});
        }
        while (landed < n) {
            const float k = (t - stagger * static_cast<float>(landed)) / flightTime;
            if (k < 1) break;
            if (auto* coin = coins[static_cast<std::size_t>(landed)].get())
                engine::Destroy(coin->gameObject());
            ++landed;
            // From 100 to 150 with 8 coins the first landing shows 106, integer division dropping
            // the rest, and the eighth exactly 150.
            if (counter) counter->SetValue(start + (end - start) * landed / n);
            Sfx::Play(Sfx::SfxID::Coins);
            if (target) target->SetLocalScale(glm::vec3(1.15f));
        }
        if (target) {
            // A pop to 1.15 loses a fifth of its excess each frame: 1.12, then 1.096.
            const float s = target->localScale().x;
            target->SetLocalScale(glm::vec3(1.0f + (s - 1.0f) * 0.8f));
        }
        if (landed >= n || t > total + 1) break;
        co_await engine::NextFrame{};
    }
    if (target) target->SetLocalScale(glm::vec3(1));
    if (counter) counter->SetValue(end);
    _playing = false;
}

}  // namespace game
