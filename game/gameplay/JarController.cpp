/*
 * Runs one dispenser through two parts that both watch isPushing: Update emits candies on a
 * countdown, while the HandleCo coroutine, started on enable and stopped on disable, swings the
 * handle. HandleCo copies the flag to _oldIsPushing when it notices a change, and push reads that
 * copy to tell a fresh press from a held one. The colour methods stand apart from pouring: they
 * read the colour of a candy or the handle, or write one to the handle.
 */
#include "game/gameplay/JarController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/CandySpawner.h"
#include "game/gameplay/ILevelContext.h"
#include "game/gameplay/MeshColor.h"

namespace game {

void JarController::Awake() {
    _singleCandySpawnTimeElapsed = engine::Random::Range(singleCandySpawnTimeStart, singleCandySpawnTimeEnd);
}

void JarController::OnEnable() {
    _handleRoutine = StartCoroutine(HandleCo());
}

void JarController::OnDisable() {
    StopCoroutine(_handleRoutine);
}

void JarController::push(bool on) {
    // Repeated push(true) calls while the handle is down leave the countdown alone; zeroing it on
    // every call would burst each frame for a caller that pushes each frame.
    if (!_oldIsPushing && on) _singleCandySpawnTimeElapsed = 0;
    isPushing = on;
}

void JarController::Update() {
    if (!isPushing) return;
    // limitIndex counts the bursts used, while the level's index picks the size. With three sizes
    // listed, three pushes give one burst each, and later pushes fall through to the random timing
    // below.
    if (useLimits && limitIndex < static_cast<int>(candiesLimit.size())) {
        const ILevelContext* ctx = ILevelContext::Current();
        const int L = ctx ? ctx->LimitIndex() : 0;
        // The level's index must lie inside the list; outside it the burst is empty.
        SpawnBurst(L >= 0 && L < static_cast<int>(candiesLimit.size()) ? candiesLimit[L] : 0);
        isPushing = false;
        ++limitIndex;
        return;
    }
    // The burst waits for a frame that starts with the timer at or below zero: from 0.5 with 0.25
    // s frames, two frames count down and the third bursts.
    if (_singleCandySpawnTimeElapsed > 0) {
        _singleCandySpawnTimeElapsed -= engine::Time::deltaTime();
        return;
    }
    SpawnBurst(engine::Random::Range(minCandiesToSpawn, maxCandiesToSpawn));
    _singleCandySpawnTimeElapsed = engine::Random::Range(singleCandySpawnTimeStart, singleCandySpawnTimeEnd);
}

void JarController::SpawnBurst(int count) {
    if (!candySpawner || !singleCandySpawnPoint) return;
    const glm::vec3 at = singleCandySpawnPoint->position();
    for (int i = 0; i < count; ++i)
        candySpawner->SpawnSingle(
            at, [this](engine::GameObject* candy) { OnCandySpawned(candy); }, false);
}

void JarController::OnCandySpawned(engine::GameObject* /*candy*/) {}

engine::Routine JarController::HandleCo() {
    for (;;) {
        if (isPushing != _oldIsPushing) {
            // Recorded before the move, so a release during the downward swing is noticed only
            // after that swing has finished, and the handle then turns back from endAngle.
            _oldIsPushing = isPushing;
            if (_oldIsPushing)
                co_await MoveHandleCo(startAngle, endAngle, timeHandleDown);
            else
                co_await MoveHandleCo(endAngle, startAngle, timeHandleUp);
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine JarController::MoveHandleCo(float fromAngle, float toAngle, float duration) {
    const glm::quat from = engine::Quaternion::Euler(fromAngle, 0, 0);
    const glm::quat to = engine::Quaternion::Euler(toAngle, 0, 0);
    // With a duration of 0.25 and 0.1 s frames, the poses lie at 0, 0.4 and 0.8 of the way. A zero
    // duration skips the loop, which also avoids dividing by it.
    float elapsed = 0;
    // The last frame does not snap to the end value.
    while (elapsed < duration) {
        if (handleTransform)
            handleTransform->SetLocalRotation(engine::Quaternion::Slerp(from, to, elapsed / duration));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

void JarController::startIntro() {
    if (auto* animator = gameObject()->GetComponentInChildren<engine::Animator>())
        animator->SetBool("isIn", true);
}

void JarController::startOutro() {
    if (auto* animator = gameObject()->GetComponentInChildren<engine::Animator>())
        animator->SetBool("isIn", false);
}

engine::Color JarController::GetColor() const {
    if (!handleRenderer) return engine::Colors::white;
    auto material = handleRenderer->sharedMaterial();
    return material ? material->GetColor(SHADER_PARAM_COLOR) : engine::Colors::white;
}

void JarController::MatchColor(const engine::Color& color) {
    if (!handleRenderer) return;
    // Written through material(), because a change to the shared material would recolour every
    // renderer using it.
    if (engine::Material* m = handleRenderer->material()) m->SetColor(SHADER_PARAM_COLOR, color);
}

void JarController::MatchColor(engine::Renderer* candyRenderer) {
    MatchColor(GetColorFromCandyRenderer(candyRenderer));
}

engine::Color JarController::GetColorFromCandyRenderer(engine::Renderer* renderer) {
    if (!renderer) return engine::Colors::white;
    if (auto* mc = renderer->gameObject()->GetComponent<MeshColor>()) return mc->color;
    auto material = renderer->sharedMaterial();
    return material ? material->GetColor(SHADER_PARAM_COLOR) : engine::Colors::white;
}

// Reads the prefab's prototype, so no candy has to be made. The order is the root's MeshColor, the
// MeshColor beside the first renderer found, that renderer's material, then white.
engine::Color JarController::GetColorFromCandyPrefab(const engine::Template* prefab) {
    if (!prefab) return engine::Colors::white;
    engine::GameObject& proto = prefab->Prototype();
    if (auto* mc = proto.GetComponent<MeshColor>()) return mc->color;
    if (auto* renderer = proto.GetComponentInChildren<engine::Renderer>(true)) {
        if (auto* mc = renderer->gameObject()->GetComponent<MeshColor>()) return mc->color;
        auto material = renderer->sharedMaterial();
        if (material) return material->GetColor(SHADER_PARAM_COLOR);
    }
    return engine::Colors::white;
}

}  // namespace game
