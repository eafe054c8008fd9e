/*
 * Shows the started level's picture as the target, with a different fallback for each of two
 * events. An ordinary level without a baked picture starts PreviewCo, which waits and then asks
 * OnTheFlyLevelRenderer for one; a challenge level without a picture deactivates this object
 * instead. OnEnable and OnDisable must name the same two handlers, or a disabled object would keep
 * receiving events.
 */
#include "game/gameplay/JarReferenceImage2.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "game/core/GameEvents.h"
#include "game/tools/OnTheFlyLevelRenderer.h"

namespace game {

void JarReferenceImage2::OnEnable() {
    if (auto* hub = GameEvents::Instance()) {
        hub->onLevelStarted.AddListener(this, &JarReferenceImage2::SetLevelIndex);
        hub->onChallengeLevelStarted.AddListener(this, &JarReferenceImage2::SetChallengeLevelIndex);
    }
}

void JarReferenceImage2::OnDisable() {
    if (!GameEvents::HasInstance()) return;
    auto* hub = GameEvents::Instance();
    hub->onLevelStarted.RemoveListener(this, &JarReferenceImage2::SetLevelIndex);
    hub->onChallengeLevelStarted.RemoveListener(this, &JarReferenceImage2::SetChallengeLevelIndex);
}

void JarReferenceImage2::SetLevelIndex(int levelIndex) {
    auto texture = engine::Resources::Load<engine::Texture2D>(fmt::format("Levels/Level{0}", levelIndex));
    // Set even when the load found nothing, so the previous level's picture does not stay up while
    // the preview is pending.
    if (auto* image = levelImage.get()) image->SetTexture(texture);
    // A player never sees an empty target: a missing picture is drawn from the level.
    if (!texture) StartCoroutine(PreviewCo(levelIndex));
}

engine::Routine JarReferenceImage2::PreviewCo(int levelIndex) {
    // Off the level's first frames, which already carry the scene's start.
    co_await engine::WaitForSeconds(previewDelay);
    auto* renderer = OnTheFlyLevelRenderer::Instance();
    if (!renderer) co_return;
    // The callback captures these copies instead of this, so it does not depend on the component
    // still existing when the picture arrives; each get() then checks its own target.
    engine::Ref<engine::RawImage> image = levelImage;
    engine::Ref<engine::GameObject> chart = standIn;
    renderer->RenderLevelTexture(levelIndex, [image, chart](std::shared_ptr<engine::Texture> picture) {
        if (auto* i = image.get()) i->SetTexture(std::move(picture));
        if (auto* c = chart.get()) c->SetActive(false);
    });
}

void JarReferenceImage2::SetChallengeLevelIndex(int levelIndex) {
    auto texture =
        engine::Resources::Load<engine::Texture2D>(fmt::format("ChallengeLevels/Level{0}", levelIndex));
    if (!texture) {
        gameObject()->SetActive(false);
        return;
    }
    if (auto* image = levelImage.get()) image->SetTexture(texture);
}

}  // namespace game
