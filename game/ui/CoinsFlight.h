#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class RectTransform;
}

namespace game {

class CoinsText;

/// Coins that fly from a point of the screen into the coin counter, which counts up as they
/// land. Only the look: the wallet is paid before the flight starts.
class CoinsFlight : public engine::Component {
public:
    /// The counter that counts up.
    engine::Ref<CoinsText> counter;
    /// Where the coins land (the counter's icon); it pops as each one lands.
    engine::Ref<engine::RectTransform> target;
    int coinCount = 8;
    /// Seconds of real time each coin flies.
    float flightTime = 0.55f;
    /// Seconds of real time between two coins leaving.
    float stagger = 0.07f;
    /// Coin diameter, reference pixels.
    float coinSize = 96;

    /// Flies the coins from the screen point `from` while the counter goes from `start` to `end`.
    void Play(glm::vec2 from, int start, int end);
    bool isPlaying() const { return _playing; }

private:
    engine::Routine FlyCo(glm::vec2 from, int start, int end);
    bool _playing = false;
};

}  // namespace game
