#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Renderer;
class Template;
class Transform;
}  // namespace engine

namespace game {

class CandySpawner;

/// One dispenser of the ring: while pushed it rocks its handle down and emits bursts of
/// falling candies.
class JarController : public engine::Component {
public:
    static constexpr const char* SHADER_PARAM_COLOR = "_BaseColor";

    engine::Ref<engine::Transform> handleTransform;
    engine::Ref<CandySpawner> candySpawner;
    /// Its colour stands for the dispenser.
    engine::Ref<engine::MeshRenderer> handleRenderer;
    /// Where falling candies appear.
    engine::Ref<engine::Transform> singleCandySpawnPoint;
    /// Shortest and longest pause between two bursts, seconds.
    float singleCandySpawnTimeStart = 0.2f;
    float singleCandySpawnTimeEnd = 0.5f;
    /// Handle angles about its local x axis at rest and pushed, degrees.
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    /// Durations of the handle's way down and back, seconds.
    float timeHandleDown = 0.25f;
    float timeHandleUp = 0.25f;
    bool isPushing = false;
    /// Burst size range; the upper bound is exclusive.
    int minCandiesToSpawn = 1;
    int maxCandiesToSpawn = 10;
    /// Fixed-size mode: one burst of `candiesLimit[L]` per push, L the level's limit index.
    bool useLimits = false;
    int limitIndex = 0;
    std::vector<int> candiesLimit;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Starts (true) or stops pouring; a push from rest bursts in the very next frame.
    void push(bool on);
    /// Entry and exit animation ("isIn" of the dispenser's animator).
    void startIntro();
    void startOutro();
    /// The "_BaseColor" of the handle's shared material; white without a handle.
    engine::Color GetColor() const;
    /// Gives the handle its own material instance of that colour.
    void MatchColor(const engine::Color& color);
    void MatchColor(engine::Renderer* candyRenderer);
    /// The colour of the object's MeshColor if it has one, else its material's "_BaseColor".
    static engine::Color GetColorFromCandyRenderer(engine::Renderer* renderer);
    static engine::Color GetColorFromCandyPrefab(const engine::Template* prefab);
    /// Handed to the spawner for each emitted candy; does nothing.
    void OnCandySpawned(engine::GameObject* candy);

    /// Seconds left before the next burst.
    float burstTimer() const { return _singleCandySpawnTimeElapsed; }

private:
    void SpawnBurst(int count);
    engine::Routine HandleCo();
    engine::Routine MoveHandleCo(float fromAngle, float toAngle, float duration);

    float _singleCandySpawnTimeElapsed = 0.0f;
    bool _oldIsPushing = false;
    engine::Coroutine _handleRoutine;
};

}  // namespace game
