#pragma once

namespace engine {
class Scene;
}

namespace game {

/// Registers every scene builder with the engine by build index and name.
void RegisterScenes();
/// Registers the templates of every service, so singletons can be made on demand.
void RegisterServiceTemplates();

void BuildMainMenuScene(engine::Scene& scene);
void BuildGameScene(engine::Scene& scene);
void BuildBonusScene(engine::Scene& scene);
void BuildChallengeScene(engine::Scene& scene);
void BuildChallengeSelectScene(engine::Scene& scene);

/// What every scene starts with: the main camera and the start-up component.
void AddSceneBasics(engine::Scene& scene, bool withStarter = true);

}  // namespace game
