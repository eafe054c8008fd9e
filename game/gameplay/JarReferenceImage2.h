#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"

namespace game {

/// Shows the pre-rendered picture of the level's finished jar.
class JarReferenceImage2 : public engine::Component {
public:
    engine::Ref<engine::RawImage> levelImage;

    /// Shows "Levels/Level{i}" (nothing when that picture is missing).
    void SetLevelIndex(int levelIndex);
    /// Shows "ChallengeLevels/Level{i}"; hides this object when that picture is missing.
    void SetChallengeLevelIndex(int levelIndex);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
