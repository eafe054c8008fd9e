/*
 * Swaps a level's jar and lid models and counts the candies that the sensor reports. A new jar
 * model drives the rest: it resizes the sensor's box, gets guide lines in early levels and
 * supplies the lid's anchor, so ShowJarModel has to run before ShowLeadModel for the lid to sit on
 * that jar. Candy events take a separate path, where an entry updates the counters and may start a
 * timer that makes the body kinematic.
 */
#include "game/gameplay/BottleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/CandySenzor.h"
#include "game/gameplay/ILevelContext.h"
#include "game/gameplay/JarDefinition.h"
#include "game/gameplay/MeshColor.h"
#include "game/levels/Level.h"
#include "game/levels/LevelSet.h"

namespace game {

namespace {

// A jar model describes the room inside it with a disabled box of this name; the bottle's
// sensor takes that box so it covers the jar it shows.
constexpr const char* kSensorVolume = "SensorVolume";

// Casting the size to int keeps the comparison signed, and negative indices such as -1 are
// rejected.
template <class List>
bool InRange(const List& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size());
}

void ResetLocal(engine::Transform* t) {
    t->SetLocalPosition(glm::vec3(0.0f));
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    t->SetLocalScale(glm::vec3(1.0f));
}

}  // namespace

// Hooks up both sensor events; without a sensor the candy counters stay at zero. The lowered
// position is straight down: a start y of 2 with distanceDown 1 gives 1.
void BottleController::Awake() {
    if (jarTrsRef) {
        _positionStart = jarTrsRef->localPosition();
        _positionEnd = _positionStart + glm::vec3(0, -1, 0) * distanceDown;
    }
    _lastPos = transform()->position();
    if (candySensor) {
        candySensor->onCandy.AddListener(this, &BottleController::OnNewCandy);
        candySensor->onCandyLost.AddListener(this, &BottleController::OnCandyLeft);
    }
}

// The counter and the list grow on each entry and do not shrink on exit, while _inside holds the
// current balance: in, out and in again gives a count of 2, two list items and a balance of 1.
void BottleController::OnNewCandy(engine::Collider* candy) {
    _candies += 1;
    _candiesList.emplace_back(candy);
    ++_inside[candy->GetInstanceID()];
    const ILevelContext* ctx = ILevelContext::Current();
    if (!(ctx && ctx->DontFinishLevel()))
        StartCoroutine(MakeKinematicCo(engine::Ref<engine::Collider>(candy), timeCandyAlive));
}

void BottleController::OnCandyLeft(engine::Collider* candy) {
    --_inside[candy->GetInstanceID()];
}

// The reference is taken by value, so the coroutine keeps its own copy across the wait and can
// test afterwards whether the candy still exists.
engine::Routine BottleController::MakeKinematicCo(engine::Ref<engine::Collider> candy, float delay) {
    co_await engine::WaitForSeconds{delay};
    // The sensor may have frozen it already (no body left), or it bounced out: a candy made
    // kinematic outside the jar would hang in the air. Coming back in starts a new timer.
    if (!candy || _inside[candy->GetInstanceID()] <= 0) co_return;
    if (auto* body = candy->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
}

void BottleController::ShowJarModel(int modelIndex) {
    // The old model is hidden and forgotten before the checks, so a bad index leaves no current
    // jar and GetJarDef returns nullptr.
    if (_oldJarModel) _oldJarModel->SetActive(false);
    _oldJarModel.reset();
    const ILevelContext* ctx = ILevelContext::Current();
    const LevelSet* set = ctx ? ctx->GetLevelSet() : nullptr;
    if (!set || !InRange(set->jars, modelIndex) || !set->jars[modelIndex] || !jarTrsRef) return;

    engine::GameObject* jar = engine::Instantiate(*set->jars[modelIndex], jarTrsRef.get());
    ResetLocal(jar->transform());
    jar->SetActive(true);
    JarDefinition* def = jar->GetComponentInChildren<JarDefinition>();
    if (def) def->ClearColors();
    // Has to follow the local reset, since the sensor's box is computed from the model's place and
    // scale in the world.
    FitSensor(*jar);

    // ctx cannot be null here, because set was obtained from it. Lines appear for absolute levels
    // 1 to 9.
    const int absolute = ctx->GetAbsoluteLevelIndex();
    if (def && absolute > 0 && absolute < MAX_LEVEL_WITH_LINES) DrawGuideLines(*def);
    _oldJarModel = jar;
}

// Draws one line per run of adjacent ratios with the same entity, at the running total of ratio
// times count. With counts 10 and 20, ratios of 0.5 and 0.5 for entity 0 and then 0.5 for entity 1
// give lines at 10 and 20. The context is used unchecked, so the caller must have found one first.
void BottleController::DrawGuideLines(JarDefinition& def) {
    const Level* level = ILevelContext::Current()->GetCurrentLevel();
    if (!level) return;
    const auto& ratios = level->ratios;
    float sum = 0;
    std::size_t i = 0;
    while (i < ratios.size()) {
        const int entity = ratios[i].entityIndex;
        const float firstRatio = ratios[i].ratio;
        // The whole run is stepped over, because i has to advance before the continue or the outer
        // loop would never end; sum stays unchanged.
        if (!InRange(level->entities, entity)) {
            engine::Log::Warning("Guide lines: entity {0} is not in the level; layer skipped", entity);
            while (i < ratios.size() && ratios[i].entityIndex == entity) ++i;
            continue;
        }
        const auto& e = level->entities[entity];
        for (; i < ratios.size() && ratios[i].entityIndex == entity; ++i) sum += ratios[i].ratio * e.count;
        def.AddColor(glassLinesColor, sum);
        engine::Log::Info("Entity: {0} ({1}) ENTITY: {2}, RATIO: {3}, SEGMENT: {4}, SUM: {5}", entity,
                          e.candy ? e.candy->name() : std::string(), e.count, firstRatio,
                          firstRatio * e.count, sum);
    }
}

// Carries the model's box into the sensor's space by way of world space: a width of 2 under a
// scale of 3 is 6 in the world, and a sensor scale of 2 turns that into 3. If either box is
// missing, the sensor keeps its former shape.
void BottleController::FitSensor(engine::GameObject& jarModel) {
    if (!candySensor) return;
    auto* sensorBox = candySensor->GetComponent<engine::BoxCollider>();
    engine::Transform* volume = jarModel.transform()->Find(kSensorVolume);
    auto* box = volume ? volume->gameObject()->GetComponent<engine::BoxCollider>() : nullptr;
    if (!sensorBox || !box) return;
    engine::Transform* st = candySensor->transform();
    const glm::vec3 worldCenter = volume->TransformPoint(box->center());
    const glm::vec3 worldSize = glm::abs(volume->TransformVector(box->size()));
    sensorBox->SetCenter(st->InverseTransformPoint(worldCenter));
    sensorBox->SetSize(worldSize / glm::max(glm::abs(st->lossyScale()), glm::vec3(1e-6f)));
}

void BottleController::ShowLeadModel(int modelIndex, int colorIndex) {
    if (_oldCapModel) _oldCapModel->SetActive(false);
    const ILevelContext* ctx = ILevelContext::Current();
    const LevelSet* set = ctx ? ctx->GetLevelSet() : nullptr;
    if (!set || !InRange(set->caps, modelIndex) || !set->caps[modelIndex]) return;
    JarDefinition* def = GetJarDef();
    // Without a jar model the lid still shows, on the jar's place.
    engine::Transform* anchor = def && def->leadSpawnTrs ? def->leadSpawnTrs.get() : jarTrsRef.get();
    engine::GameObject* lid = engine::Instantiate(*set->caps[modelIndex], anchor);
    ResetLocal(lid->transform());
    if (InRange(set->colors, colorIndex))
        if (auto* mc = lid->GetComponentInChildren<MeshColor>(true)) mc->color = set->colors[colorIndex];
    if (def) def->ClearColors();
    lid->SetActive(true);
    _oldCapModel = lid;
}

JarDefinition* BottleController::GetJarDef() const {
    return _oldJarModel ? _oldJarModel->GetComponentInChildren<JarDefinition>(true) : nullptr;
}

}  // namespace game
