#include "bench/LevelFill.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ContentPaths.h"
#include "game/content/JarModels.h"
#include "game/content/ModelLibrary.h"
#include "game/core/Game.h"
#include "game/gameplay/Button3D.h"
#include "game/gameplay/ButtonsGroup.h"
#include "game/gameplay/Candy.h"
#include "game/scenes/SceneIndex.h"
#include "game/scenes/Scenes.h"

namespace bench {

namespace {

// The jar's glass: the glass renderer that holds the lid animator.
engine::Transform* FindJar() {
    const auto glass = game::ModelLibrary::Get().Glass();
    for (engine::Renderer* r : engine::RenderSystem::Get().renderers()) {
        const auto& materials = r->sharedMaterials();
        if (r->isActiveAndEnabled() && !materials.empty() && materials.front() == glass &&
            r->transform()->Find(game::JarModels::kLidAnimator))
            return r->transform();
    }
    return nullptr;
}

// A jar holds a few hundred candies; past that the rest heap over its rim where a pour would
// leave them, at rest, in the layout the level pictures use.
void HeapOver(game::Game& g, int poured, int candies) {
    const game::Level* level = g.GetCurrentLevel();
    engine::Transform* jar = FindJar();
    const auto& lib = game::ContentLibrary::Get();
    const auto& kinds = g.candiesPrefabs();
    if (!level || !jar || kinds.empty() || level->jar < 0 ||
        level->jar >= static_cast<int>(lib.catalogue().jars.size()))
        return;
    float size = 0;
    for (const auto* k : kinds)
        if (const int i = lib.levelSet().IndexOfCandy(k); i >= 0)
            size = std::max(size, lib.catalogue().candies[static_cast<std::size_t>(i)].size);
    const auto spots = game::JarModels::FillPositions(
        lib.catalogue().jars[static_cast<std::size_t>(level->jar)], size, candies);
    const glm::mat4 toWorld = jar->localToWorldMatrix();
    for (int i = poured; i < static_cast<int>(spots.size()); ++i) {
        const engine::Template* kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
        if (!kind) continue;
        const glm::vec3 at = glm::vec3(toWorld * glm::vec4(spots[static_cast<std::size_t>(i)], 1.0f));
        engine::GameObject* c = engine::Instantiate(*kind, at, engine::Random::rotationUniform());
        if (auto* body = c ? c->GetComponent<engine::Rigidbody>() : nullptr) body->SetIsKinematic(true);
    }
}

}  // namespace

// The keys follow the visible buttons, so they are asked of the buttons.
void HoldButtons(game::Game& g, bool down) {
    game::ButtonsGroup* group = g.buttonsGroup.get();
    if (!group) return;
    for (const auto& b : group->buttons)
        if (b && b->gameObject()->activeInHierarchy())
            if (const char* key = b->Key()) engine::Input::InjectKey(key, down);
}

int CandiesShown() {
    int n = 0;
    for (engine::Renderer* r : engine::RenderSystem::Get().renderers())
        if (r->isActiveAndEnabled() && r->gameObject()->GetComponent<game::Candy>()) ++n;
    return n;
}

game::Game* FillLevel(int candies, std::string& error) {
    if (!game::ContentLibrary::Get().Load(game::ContentPaths::DefaultContentDir(), error)) return nullptr;
    game::RegisterServiceTemplates();
    game::RegisterScenes();
    engine::SceneManager::LoadSceneNow(game::SceneIndex::Game);
    auto& engine = engine::Engine::Current();
    auto& screen = engine::Screen::state();
    const bool graphics = screen.graphicsAvailable;
    // Filling is set-up, not what is measured: no drawing meanwhile.
    screen.graphicsAvailable = false;
    engine.StepSeconds(1.5f);
    game::Game* g = game::Game::Instance();
    if (!g) {
        error = "the game scene has no Game";
        screen.graphicsAvailable = graphics;
        return nullptr;
    }
    g->dontFinishLevel = true;
    // Poured for real up to the jar's capacity, where the game itself calls the jar full.
    const int poured = std::min(candies, g->GetTotalCandies());
    HoldButtons(*g, true);
    constexpr int kMaxSteps = 60 * 600;  // ten minutes of game time
    for (int i = 0; i < kMaxSteps && g->GetActualCandies() < poured; ++i) engine.Step();
    HoldButtons(*g, false);
    engine.StepSeconds(3.0f);
    if (g->GetActualCandies() < poured) {
        error = "the pour stalled at " + std::to_string(g->GetActualCandies()) + " candies";
        screen.graphicsAvailable = graphics;
        return nullptr;
    }
    if (candies > poured) {
        HeapOver(*g, g->GetActualCandies(), candies);
        engine.StepFrames(2);
    }
    screen.graphicsAvailable = graphics;
    return g;
}

}  // namespace bench
