#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace game {

class Candy;
struct Level;

/// The progress bar of one candy kind during a level: fills as that kind's candies land.
class UISlider : public engine::Component {
public:
    /// A filled image.
    engine::Ref<engine::Image> imageFill;
    /// The candy kind (level entity) this bar counts.
    int index = 0;
    /// Optional: the kind's candy icon, and the icon of the kind a mix entity mixes in.
    engine::Ref<engine::RawImage> icon;
    engine::Ref<engine::RawImage> iconMix;
    /// When set, the bars stand in rows from `rowOrigin` down, in the order the player sees the
    /// buttons from left to right.
    float rowSpacing = 0;
    glm::vec2 rowOrigin{0.0f};

    void OnLevelStarted(int levelIndex);
    void OnLevelCompleted(int levelIndex);
    void OnCandyFound(Candy* candy, int kind);
    /// The level controller's fill of an entity: what the bar shows, so it is the fill that scores.
    void OnCandyAmountChanged(int entity, float fill);
    /// Row of this bar among the visible ones (0 on top), -1 before a level starts.
    int row() const { return _row; }

    void OnEnable() override;
    void OnDisable() override;

private:
    const Level* _level = nullptr;
    float _actual = 0;
    float _count = 0;
    int _row = -1;
};

}  // namespace game
