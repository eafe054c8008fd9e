#pragma once
#include <random>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/economy/CoinsText.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

/// The coin reveal: shows the amount won, flies up to ten coins one after another from its coin
/// icon to another counter, which counts up as they land to the wallet plus the amount. It only
/// displays: the wallet is paid by whoever owns the amount, before or during the reveal.
class YouGotAnimation : public CoinsText {
public:
    static constexpr int MAX_COINS = 10;

    /// The icon the coins start from and copy their look from.
    engine::Ref<engine::Image> coin;
    /// Where the coins fly to.
    engine::Ref<engine::RectTransform> target;
    /// The counter that shows the new total.
    engine::Ref<CoinsText> coinsTextOther;
    /// Seconds the amount shows before the coins fly, and of one flight.
    float waitBefore = 1.0f;
    float flightTime = 0.5f;
    /// How far a coin's path bends aside, as a share of the flight's length.
    float bend = 1.0f;
    /// Seconds between two coins' take-offs.
    float launchInterval = 0.03f;

    /// Shows `n` and starts the reveal; the handle ends with it.
    engine::Coroutine StartAnimation(int n);
    void OnEnable() override;
    void OnDisable() override;
    /// Eases the target's landing pop back.
    void Update() override;
    /// Keeps the other counter on the reveal's count while coins fly, even when the wallet is
    /// paid meanwhile and the counter hears of the new balance.
    void LateUpdate() override;

    /// True while coins are in flight or the counter has yet to settle (tests and the bot).
    bool animating() const { return _reveal.running(); }

    /// The point of the coin curve at `k` (0..1 of the flight, before easing).
    static glm::vec3 CurvePoint(glm::vec3 from, glm::vec3 mid, glm::vec3 to, float k);

private:
    engine::Routine AnimateCo();
    engine::Routine MoveFromToAndDestroyCo(engine::Ref<engine::RectTransform> trs, glm::vec3 from,
                                           glm::vec3 to, float t);
    engine::Routine MoveFromToCo(engine::Ref<engine::RectTransform> trs, glm::vec3 from, glm::vec3 to,
                                 float t);
    void CoinLanded();
    /// Shows `total` on the other counter and keeps it there until released.
    void Hold(int total);

    engine::Coroutine _reveal;
    int _sent = 0;
    int _landed = 0;
    int _startTotal = 0;
    bool _holding = false;
    int _held = 0;
    /// The target's scale while it pops under a landing coin.
    float _pop = 1.0f;
    // Coins draw their curves from their own generator: a reveal must not change the candies
    // of a seeded run.
    std::mt19937 _random{0x59u};
};

}  // namespace game
