/*
 * Sets up the sun, the ambient light and the backdrop size for a play field. The three methods are
 * independent and keep no state of their own: AddSun creates an object, SetAmbient overwrites the
 * render system's shared settings, and FitBackdrop rescales the transform it is given.
 */
#include "game/scenes/PlayFieldLook.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "game/content/BackgroundModels.h"
#include "game/content/Catalogue.h"

namespace game {

engine::Light* PlayFieldLook::AddSun() {
    auto* sun = engine::GameObject::Create("Directional Light");
    sun->transform()->LookAt(glm::normalize(glm::vec3(-0.55f, -0.75f, -0.36f)));
    auto* light = sun->AddComponent<engine::Light>();
    light->shadowStrength = 0.6f;
    // Candies stacked inside the dispensers would cast through the glass.
    light->shadowCasterMask = ~engine::LayerMask::GetMask({"Camera1Only"});
    return light;
}

void PlayFieldLook::SetAmbient(const BackgroundModel* bg) {
    auto& rs = engine::RenderSystem::Get().settings();
    const engine::Color sky(0.62f, 0.64f, 0.72f, 1), equator(0.5f, 0.5f, 0.54f, 1),
        ground(0.34f, 0.31f, 0.34f, 1);
    // Ambient light picks up the backdrop's colours, so everything sits in the same air.
    const engine::Color top = bg ? bg->topColor : engine::Color(0.98f, 0.86f, 0.92f, 1);
    const engine::Color bottom = bg ? bg->bottomColor : engine::Color(0.80f, 0.88f, 1.0f, 1);
    // Sky and equator move a quarter of the way to the backdrop's colours, the ground a fifth.
    // With the fallback top, sky red becomes 0.62 * 0.75 + 0.98 * 0.25 = 0.71.
    rs.ambientSkyColor = glm::mix(sky, top, 0.25f);
    rs.ambientEquatorColor = glm::mix(equator, bottom, 0.25f);
    rs.ambientGroundColor = glm::mix(ground, bottom, 0.2f);
}

void PlayFieldLook::FitBackdrop(engine::Transform& backdrop, float distance, float fieldOfView) {
    const float viewH = 2.0f * distance * std::tan(glm::radians(fieldOfView * 0.5f));
    const float aspect = static_cast<float>(engine::Screen::width()) /
                         static_cast<float>(std::max(engine::Screen::height(), 1));
    const float spriteH = BackgroundModels::kHeight / BackgroundModels::kPixelsPerUnit;
    const float spriteW = BackgroundModels::kWidth / BackgroundModels::kPixelsPerUnit;
    // The larger ratio wins, so the sprite covers both directions, and 3% extra leaves a margin at
    // the edges. At distance 25.5 and 50 degrees viewH is about 23.8, and a 9:16 screen sees about
    // 13.4 across.
    backdrop.SetLocalScale(glm::vec3(std::max(viewH / spriteH, viewH * aspect / spriteW) * 1.03f));
}

}  // namespace game
