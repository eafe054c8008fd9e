#pragma once
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/levels/Level.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class Collider;
class Template;
class Transform;
}  // namespace engine

namespace game {

class BottleController;
class JarController;

/// The play field of a normal level: a half ring of dispensers that turns until the one of
/// the held buttons faces the camera over the bottle, and pours while they are held.
class JarsManager : public engine::Component {
public:
    using Prefabs = std::vector<const engine::Template*>;

    engine::Ref<engine::Camera> cameraRef;
    /// y: camera height above the ring centre; z: extra distance beyond the radius.
    glm::vec3 cameraOffset{0, 1, 4};
    /// Seconds one ring turn takes.
    float cameraMovementTime = 0.5f;
    engine::Ref<BottleController> jarRef;
    float jarDistanceDown = 4.0f;
    /// The ring's pivot; dispensers are its children.
    engine::Ref<engine::Transform> jarsParentTransform;
    const engine::Template* jarsDispencerPrefab = nullptr;
    float jarsDispencerDistance = 1.0f;
    float circleRadius = 2.0f;
    /// Arc the dispensers spread over, degrees.
    float angleRange = 180.0f;
    float angleOffset = 0.0f;
    /// The dispensers in creation order: the dispenser index everywhere.
    std::vector<engine::Ref<JarController>> jars;
    int selectedJarIndex = 0;
    /// Plays the pouring sound: `clipStart` once, then `clipLoop` while pouring goes on.
    engine::Ref<engine::AudioSource> audioSrc;
    std::shared_ptr<engine::AudioClip> clipStart, clipLoop;
    /// Arriving at a dispenser never pours by itself (level image tool).
    bool preventAutoStart = false;
    /// Distinct kinds that got a dispenser.
    Prefabs spawnedCandiesPrefabs;
    bool isMoving = false;
    static constexpr float timeSoundPlaysAFterEnd = 1.0f;

    /// Builds the ring for a level; `candiesByType` is replaced, `candiesPrefabs` is kept.
    std::vector<engine::Ref<JarController>> Init(const Level& level, std::map<int, int>& candiesByType,
                                                 Prefabs& candiesPrefabs);
    std::vector<engine::Ref<JarController>> Init(const std::vector<Level::LevelEntity>& entities, int jarIdx,
                                                 std::map<int, int>& candiesByType, Prefabs& candiesPrefabs);
    JarController* SpawnJar();
    void OnJarButtonDown(int prefabIndex);
    void OnJarButtonUp(int prefabIndex);
    void MoveToJar(int index);
    engine::Routine MoveToJarCo(int index);
    engine::Routine RoatateFromToCo(int next, float t);
    void pushStart();
    void pushEnd();
    /// No more pouring; presses are ignored from now on.
    void finish();
    void MoveRight();
    void MoveLeft();
    void OnCandyFall(engine::Collider* candy);
    /// The pivot rotation that brings dispenser `idx` in front of the camera.
    glm::quat getJarsRotation(int idx) const;
    int FindJarIndexByPrefabs(const Prefabs& prefabs) const;
    static bool CheckSamePrefabs(const Prefabs& a, const Prefabs& b);
    static bool HAS(const std::vector<engine::Ref<JarController>>& jars, const Prefabs& prefabs);
    static std::string GetJarsNames(const std::vector<engine::Ref<JarController>>& jars);

    bool isInitialized() const { return _isInitialized; }
    bool isPushing() const { return _isPushing; }
    bool isFinished() const { return _isFinished; }
    int downJarIndex() const { return _downJarIndex; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    JarController* AddDispenser(const Prefabs& kinds, const std::vector<int>& ids);
    int DispenserForHeld(int p) const;
    void PlaceOnRing();
    void PlaceCamera();
    void Release();
    void Arrive();
    /// A press during a timed turn takes it over: the turn counts as arrived where it was headed
    /// (announced once) and the press turns on from the pivot's present rotation.
    void InterruptRoutineTurn();
    /// Pours when the held buttons want the dispenser that now faces the camera.
    void PourIfWanted();
    engine::Routine StartTurnCo();
    engine::Routine RecheckCo();
    engine::Routine PourSoundCo();
    void UpdatePourSoundFade();
    void OnTutorialStarted(int n);
    void OnTutorialEnded(int n);

    int _previousJarIndex = -1;
    bool _isInitialized = false;
    int _downJarIndex = -1;
    float _timePushEnd = -1;
    bool _isFadingOut = false;
    bool _isTutorial = false;
    std::array<bool, 3> _buttonsDown{};
    bool _isPushing = false;
    bool _isFinished = false;
    Prefabs* _candiesPrefabs = nullptr;
    Prefabs _activeCandiesPrefabs;
    int _targetJarIndex = 0;
    float _targetJarTime = 0;
    glm::quat rotationFrom{1, 0, 0, 0};
    glm::quat rotationTo{1, 0, 0, 0};
    glm::vec3 _bottleOffset{0.0f};
    engine::Coroutine _recheck;
    // A timed turn (`RoatateFromToCo`) owns the pivot while it runs; the per-frame turn keeps off.
    bool _routineTurn = false;
    bool _routineInterrupted = false;
    int _turnSerial = 0;
    engine::Coroutine _pourSound;
    std::map<const engine::Template*, int> _entityOf;
};

}  // namespace game
