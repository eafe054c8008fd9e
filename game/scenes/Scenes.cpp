/*
 * Gives scenes their common starting objects and tells the engine which builder makes each scene.
 * RegisterScenes hands over index, name and function and calls no builder itself.
 */
#include "game/scenes/Scenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/core/GameSystemsStarter.h"
#include "game/core/SettingsLoader.h"
#include "game/scenes/AdScenes.h"
#include "game/scenes/DialogsScene.h"
#include "game/scenes/SceneIndex.h"
#include "game/scenes/ShowcaseScene.h"

namespace game {

// The scene parameter is unused: the objects come from GameObject::Create, which is not told a
// scene. Passing false for withStarter leaves just the camera and the light.
void AddSceneBasics(engine::Scene& /*scene*/, bool withStarter) {
    auto* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetLocalPosition({0, 1, -10});
    auto* view = camera->AddComponent<engine::Camera>();
    view->backgroundColor = {0.98f, 0.80f, 0.86f, 1.0f};
    auto* sun = engine::GameObject::Create("Directional Light");
    sun->transform()->SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<engine::Light>();
    if (withStarter) {
        // The music path is assigned after AddComponent returns, so code that runs while the
        // component is being added cannot count on it.
        engine::GameObject::Create("GameSystemsStarter")->AddComponent<GameSystemsStarter>()->music =
            "Music/Theme";
        engine::GameObject::Create("SettingsLoader")->AddComponent<SettingsLoader>();
    }
}

void RegisterScenes() {
    engine::SceneManager::Register(SceneIndex::MainMenu, "MainMenu", BuildMainMenuScene);
    engine::SceneManager::Register(SceneIndex::Game, "Game", BuildGameScene);
    engine::SceneManager::Register(SceneIndex::Bonus, "BonusLevel", BuildBonusScene);
    engine::SceneManager::Register(SceneIndex::Challenge, "ChallengeLevel", BuildChallengeScene);
    engine::SceneManager::Register(SceneIndex::ChallengeSelect, "ChallengeSelect", BuildChallengeSelectScene);
    // Development scenes start at 100, clear of the game's own 0 to 4, so game scenes can be added
    // without renumbering.
    engine::SceneManager::Register(SceneIndex::Showcase, "showcase", BuildShowcaseScene);
    engine::SceneManager::Register(SceneIndex::Dialogs, "dialogs", BuildDialogsScene);
    engine::SceneManager::Register(SceneIndex::AdCanvasTest, "ad-canvas", BuildAdCanvasScene);
    engine::SceneManager::Register(SceneIndex::AdRequestTest, "ad-video", BuildAdRequestScene);
}

}  // namespace game
