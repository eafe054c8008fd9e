/*
 * Reports each candy collider that reaches the jar's sensor once, then freezes its body after a
 * delay. FitSensor shapes the sensor to the jar model in use, so it needs `spawnedJar` set first
 * and changes nothing when a piece is missing.
 */
#include "game/modes/ChallengeJar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameEvents.h"
#include "game/gameplay/Candy.h"
#include "game/gameplay/CandySenzor.h"
#include "game/gameplay/JarDefinition.h"

namespace game {

namespace {
// The interior box every jar model describes (disabled, for the sensor to copy).
constexpr const char* kSensorVolume = "SensorVolume";
}  // namespace

void ChallengeJar::Awake() {
    if (senzor) {
        senzor->onCandy.AddListener(this, &ChallengeJar::OnCandy);
        _subscribed = true;
    }
}

void ChallengeJar::OnDestroy() {
    if (_subscribed && senzor) senzor->onCandy.RemoveListener(this, &ChallengeJar::OnCandy);
    _subscribed = false;
}

void ChallengeJar::FitSensor() {
    if (!senzor || !spawnedJar) return;
    auto* sensorBox = senzor->GetComponent<engine::BoxCollider>();
    engine::Transform* volume = spawnedJar->transform()->Find(kSensorVolume);
    auto* box = volume ? volume->gameObject()->GetComponent<engine::BoxCollider>() : nullptr;
    if (!sensorBox || !box) return;
    engine::Transform* st = senzor->transform();
    const glm::vec3 worldCenter = volume->TransformPoint(box->center());
    // Scale or rotation can turn components negative, and a box size must not be.
    const glm::vec3 worldSize = glm::abs(volume->TransformVector(box->size()));
    sensorBox->SetCenter(st->InverseTransformPoint(worldCenter));
    // Dividing by the sensor's scale cancels it out: a world width of 2 under scale 0.5 needs a
    // local 4. The lower bound prevents division by zero.
    sensorBox->SetSize(worldSize / glm::max(glm::abs(st->lossyScale()), glm::vec3(1e-6f)));
}

void ChallengeJar::OnCandy(engine::Collider* collider) {
    if (!collider) return;
    auto* candy = collider->GetComponent<Candy>();
    if (!candy) return;
    const engine::Ref<engine::Collider> ref(collider);
    // A candy that bounces out and back in is not counted again.
    if (std::find(_reported.begin(), _reported.end(), ref) != _reported.end()) return;
    _reported.push_back(ref);
    GameEvents::Instance()->onCandyFound.Invoke(candy, jarIndex);
    StartCoroutine(WaitAndDisablePhysics(ref, kFreezeAfter));
}

engine::Routine ChallengeJar::WaitAndDisablePhysics(engine::Ref<engine::Collider> collider, float t) {
    co_await engine::WaitForSeconds(t);
    // The candy may be destroyed during the wait, so the reference is tested only afterwards.
    if (!collider) co_return;
    engine::Rigidbody* body = collider->attachedRigidbody();
    if (!body) body = collider->GetComponent<engine::Rigidbody>();
    if (body) body->SetIsKinematic(true);
}

}  // namespace game
