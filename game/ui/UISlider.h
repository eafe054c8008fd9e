#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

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

    void OnLevelStarted(int levelIndex);
    void OnLevelCompleted(int levelIndex);
    void OnCandyFound(Candy* candy, int kind);

    void OnEnable() override;
    void OnDisable() override;

private:
    const Level* _level = nullptr;
    float _actual = 0;
    float _count = 0;
};

}  // namespace game
