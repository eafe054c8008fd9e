#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/levels/ItemType.h"

namespace game {

/// The menu's scenery: the selected background and podium, with the jar and lid of the level
/// the player plays next standing on it, slowly turning.
class MainMenuStage : public engine::Component {
public:
    /// Where the podium goes; the jar stands on the podium's top.
    engine::Ref<engine::Transform> podiumParent;
    /// Where the background goes.
    engine::Ref<engine::Transform> backgroundParent;
    /// Degrees per second the podium turns.
    float turnSpeed = 14.0f;

    /// Rebuilds the podium and the bottle.
    void SetupPodium();
    /// Rebuilds the background.
    void SetupBackground();
    void OnItemChanged(ItemType type, int index);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Ref<engine::GameObject> _podium;
    engine::Ref<engine::GameObject> _background;
};

}  // namespace game
