/*
 * Builds a recipe chart when a level start is announced and hides it once a picture is present.
 * OnEnable and OnDisable add and remove the same listener, so a disabled chart does not react. For
 * a level without a baked picture, OnLevelStarted creates one bar per entity under parent; Update
 * then polls picture and switches parent off when it has a texture.
 */
#include "game/gameplay/JarReferenceImage.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"
#include "game/levels/Level.h"
#include "game/levels/Levels.h"

namespace game {

void JarReferenceImage::OnEnable() {
    if (auto* hub = GameEvents::Instance())
        hub->onLevelStarted.AddListener(this, &JarReferenceImage::OnLevelStarted);
}

void JarReferenceImage::OnDisable() {
    // HasInstance is asked first, because the hub may already be gone when objects are disabled
    // during shutdown.
    if (GameEvents::HasInstance())
        GameEvents::Instance()->onLevelStarted.RemoveListener(this, &JarReferenceImage::OnLevelStarted);
}

void JarReferenceImage::OnLevelStarted(int levelIndex) {
    Levels* levels = Levels::Instance();
    if (!levels) return;
    _level = &levels->GetLevelByIndex(levelIndex);
    // The chart stands in for the baked picture of the level; where that exists, it shows alone.
    if (engine::Resources::Load<engine::Texture2D>(fmt::format("Levels/Level{0}", levelIndex))) return;
    const float h = container ? container->preferredHeight() : 0.0f;
    engine::Log::Info("container.rect.height = {0}", h);
    for (std::size_t j = 0; j < _level->entities.size(); ++j) {
        const auto& entity = _level->entities[j];
        auto* rt = engine::RectTransform::Create(std::to_string(j), parent.get());
        auto* image = rt->gameObject()->AddComponent<engine::Image>();
        auto* element = rt->gameObject()->AddComponent<engine::LayoutElement>();
        image->SetColor(entity.GetColor());
        rt->SetLocalScale(glm::vec3(1.0f));
        rt->SetLocalPosition(glm::vec3(0.0f));
        element->SetFlexibleWidth(1.0f);
        // Every bar shares the same factor, so heights keep the ratio of the counts: with h = 200,
        // counts adding up to 1 give 220 in total. Without a container h is 0 and the bars ask for
        // no height.
        element->SetPreferredHeight(h * 1.1f * entity.count);
    }
}

void JarReferenceImage::Update() {
    // A picture made on the fly arrives some frames after the level starts.
    if (picture && picture->texture() && parent && parent->gameObject()->activeSelf())
        parent->gameObject()->SetActive(false);
}

engine::Routine JarReferenceImage::WaitAndChangeSorting(engine::Ref<engine::Canvas> canvas) {
    co_await engine::NextFrame{};
    // The Ref is resolved after the wait, since the canvas may be destroyed during that frame.
    if (auto* c = canvas.get()) c->SetOverrideSorting(true);
}

}  // namespace game
