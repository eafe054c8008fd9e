#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

/// The stand-in ad screen's template: a full-screen canvas with the placement, the countdown
/// and a close button.
void BuildAdCanvasTemplate(engine::GameObject& root);
/// The test screen of the stand-in ad: labelled with a placement and counting down.
void BuildAdCanvasScene(engine::Scene& scene);
/// A scene that asks the ad front for a rewarded video, for playing the ad flow on its own.
void BuildAdRequestScene(engine::Scene& scene);

}  // namespace game
