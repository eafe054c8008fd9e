#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"

namespace engine {
class Sprite;
}

namespace game {

struct Level;

/// A bar chart of the recipe: one bar per candy kind, its height proportional to its share.
class JarReferenceImage : public engine::Component {
public:
    /// Its preferred height is the chart's height.
    engine::Ref<engine::LayoutElement> container;
    std::shared_ptr<engine::Sprite> spriteFill;
    /// Receives the bars; its layout stacks them.
    engine::Ref<engine::Transform> parent;
    /// Optional: the level's picture; once it shows one, the bars make way for it.
    engine::Ref<engine::RawImage> picture;

    void OnLevelStarted(int levelIndex);
    /// Waits a frame, then makes the canvas override the sorting order.
    engine::Routine WaitAndChangeSorting(engine::Ref<engine::Canvas> canvas);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    const Level* _level = nullptr;
};

}  // namespace game
