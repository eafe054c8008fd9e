#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

/// The top bar of the challenge and bonus scenes: how full the jars are and, in a challenge,
/// the level's number and task.
class ModeHud : public engine::Component {
public:
    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::Text> textTask;
    engine::Ref<engine::Image> imageFill;
    /// Where an order level shows its kinds in the order they must land; empty otherwise.
    engine::Ref<engine::RectTransform> orderRow;

    void OnChallengeLevelStarted(int index);
    void OnCandiesChanged(float fill);

    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowOrder();
    bool _subscribed = false;
};

}  // namespace game
