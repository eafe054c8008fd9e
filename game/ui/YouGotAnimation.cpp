#include "game/ui/YouGotAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinsManager.h"
#include "game/services/Sfx.h"

namespace game {

engine::Coroutine YouGotAnimation::StartAnimation(int n) {
    SetValue(n);
    _reveal = StartCoroutine(AnimateCo());
    return _reveal;
}

void YouGotAnimation::OnEnable() {
    CoinsText::OnEnable();
    if (autoSetOnEnable && textCoins) _reveal = StartCoroutine(AnimateCo());
}

void YouGotAnimation::OnDisable() {
    // An abandoned reveal leaves the counter at the total it was heading for.
    if (_holding) Hold(_startTotal + value);
    _holding = false;
    _pop = 1.0f;
    if (target) target->SetLocalScale(glm::vec3(1.0f));
}

void YouGotAnimation::Update() {
    if (_pop <= 1.0f || !target) return;
    // The decay depends on elapsed time, not on the frame count: 0.1 s after a landing, 1.15 has
    // shrunk to 1 + 0.15 * 0.30, about 1.045.
    _pop = 1.0f + (_pop - 1.0f) * std::exp(-12.0f * engine::Time::deltaTime());
    // The decay alone only creeps towards 1; the snap lets the early return above stop the work.
    if (_pop < 1.002f) _pop = 1.0f;
    target->SetLocalScale(glm::vec3(_pop));
}

void YouGotAnimation::LateUpdate() {
    if (_holding && coinsTextOther && coinsTextOther->value != _held) coinsTextOther->SetValue(_held);
}

void YouGotAnimation::Hold(int total) {
    _holding = true;
    _held = total;
    if (coinsTextOther) coinsTextOther->SetValue(total);
}

glm::vec3 YouGotAnimation::CurvePoint(glm::vec3 from, glm::vec3 mid, glm::vec3 to, float k) {
    const float e = k * k * k;  // slow start, fast arrival
    // Three blends make a quadratic Bezier curve. At k = 0.5, e is 0.125, so the start point still
    // has a weight of 0.77.
    return glm::mix(glm::mix(from, mid, e), glm::mix(mid, to, e), e);
}

engine::Routine YouGotAnimation::AnimateCo() {
    // The total is read before the wait: a payment made meanwhile must not count twice.
    const CoinsManager* wallet = CoinsManager::Instance();
    _startTotal = wallet ? wallet->Coins() : 0;
    Hold(_startTotal);
    if (textCoins) textCoins->SetText(FormatAmount(format, value));
    co_await engine::WaitForSeconds(waitBefore);

    const int n = std::clamp(value, 0, MAX_COINS);
    _landed = 0;
    _sent = n;
    if (n > 0) Sfx::Play(SfxID::CoinsAdd);
    for (int i = 0; i < n && coin && target && coin->transform()->parent(); ++i) {
        auto* rt = engine::RectTransform::Create("coin", coin->transform()->parent());
        const glm::vec3 from = coin->transform()->position();
        rt->SetSizeDelta(static_cast<const engine::RectTransform*>(coin->transform())->rect().size());
        rt->SetPosition(from);
        auto* img = rt->gameObject()->AddComponent<engine::Image>();
        if (coin->shape()) img->SetShape(*coin->shape());
        img->SetSprite(coin->sprite());
        img->SetColor(coin->color());
        img->SetGradientBottom(coin->gradientBottom());
        img->SetRaycastTarget(false);
        StartCoroutine(MoveFromToAndDestroyCo(rt, from, target->position(), flightTime));
        // A little apart, so the counter climbs coin by coin as they land.
        if (i + 1 < n) co_await engine::WaitForSeconds(launchInterval);
    }
    co_await engine::WaitForSeconds(flightTime);
    Hold(_startTotal + value);
    _holding = false;
    co_await engine::WaitForSeconds(1.0f);
}

void YouGotAnimation::CoinLanded() {
    ++_landed;
    _pop = 1.15f;  // the counter's coin takes the hit
    // The counter climbs with each coin and reaches the new total with the last one.
    if (_holding && _sent > 0) Hold(_startTotal + value * std::min(_landed, _sent) / _sent);
}

engine::Routine YouGotAnimation::MoveFromToAndDestroyCo(engine::Ref<engine::RectTransform> trs,
                                                        glm::vec3 from, glm::vec3 to, float t) {
    co_await MoveFromToCo(trs, from, to, t);
    CoinLanded();
    if (trs) engine::Destroy(trs->gameObject());
}

engine::Routine YouGotAnimation::MoveFromToCo(engine::Ref<engine::RectTransform> trs, glm::vec3 from,
                                              glm::vec3 to, float t) {
    // A random bend, up to `bend` times as wide as the flight is long.
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    glm::vec3 r;
    // Points outside the unit sphere are drawn again, so no diagonal is favoured and the bend
    // never exceeds its limit.
    do r = {unit(_random), unit(_random), unit(_random)};
    while (glm::dot(r, r) > 1.0f);
    const float d = bend * glm::length(glm::vec2(to - from));
    const glm::vec3 mid = (from + to) * 0.5f + glm::vec3(r.x * d, r.y * d, 0);
    for (float e = 0; e < t && trs; e += engine::Time::deltaTime()) {
        trs->SetPosition(CurvePoint(from, mid, to, engine::Mathf::Clamp01(e / t)));
        co_await engine::NextFrame{};
    }
    if (trs) trs->SetPosition(to);
}

}  // namespace game
