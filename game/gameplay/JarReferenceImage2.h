#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/RawImage.h"

namespace game {

/// Shows the pre-rendered picture of the level's finished jar.
class JarReferenceImage2 : public engine::Component {
public:
    engine::Ref<engine::RawImage> levelImage;

    /// Shown until the preview arrives (the recipe chart); optional.
    engine::Ref<engine::GameObject> standIn;
    /// Seconds into the level before a missing picture is drawn as a preview.
    float previewDelay = 0.5f;

    /// Shows "Levels/Level{i}"; when that picture is missing, the preview of the level's
    /// finished jar a moment later (when the scene has a preview renderer).
    void SetLevelIndex(int levelIndex);
    /// Shows "ChallengeLevels/Level{i}"; hides this object when that picture is missing.
    void SetChallengeLevelIndex(int levelIndex);

    void OnEnable() override;
    engine::Routine PreviewCo(int levelIndex);
    void OnDisable() override;
};

}  // namespace game
