#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

/// The card shown when a level is won: the score, and a button that moves on.
class PanelLevelCompleted : public engine::Component {
public:
    engine::Ref<engine::Text> textScore;

    /// The level's match, 0..1.
    void SetScore(float score);
    float score() const { return _score; }
    /// Continue: advances the progression and loads the next level.
    void OnContinue();

private:
    float _score = 0;
};

}  // namespace game
