#pragma once
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

class Spawner;

/// Pops an encouraging word every few seconds while the bottle's contents keep changing.
class VerbalFeedbackController : public engine::Component {
public:
    /// Makes the word objects; each carries a text.
    engine::Ref<Spawner> spawner;
    std::vector<std::string> texts;
    float timeBetweenFeedbackMin = 2;
    float timeBetweenFeedbackMax = 3;

    void OnCandyAmountChanged(int id, float k);
    /// Deactivates `go` after `t` seconds.
    void WaitAndDestroy(engine::Ref<engine::GameObject> go, float t);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine WaitAndDestroyCo(engine::Ref<engine::GameObject> go, float t);
    float Pause();
    /// Words draw from their own generator: praise never shifts the pour's seeded randomness.
    std::minstd_rand _random{20261223};
    float _timeBetweenFeedback = 2;
    float _timeBetweenFeedbackMark = 0;
    std::map<int, float> LAST_VALUE;
    bool _subscribed = false;
};

}  // namespace game
