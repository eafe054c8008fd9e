/*
 * Turns changes of the enable switch and of the object's active state into Awake, OnEnable and
 * OnDisable calls, and queues Start with the frame loop. SetEnabled and RunActivation share
 * enableCalled_, so OnEnable and OnDisable alternate whichever of the two makes the call.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Transform.h"

namespace engine {

Component::~Component() {
    MarkDead();
    // The loop's pass lists hold raw pointers, so a registered component must empty its slots
    // before its memory goes.
    if (looped_ && Engine::Exists()) Engine::Current().loop().Unregister(this);
}

Transform* Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name();
}

bool Component::CompareTag(const std::string& tag) const {
    return gameObject_->CompareTag(tag);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->lifeActive_;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake or on an inactive object only the flag changes; RunActivation reads it later
    // and calls OnEnable then.
    if (!gameObject_ || !gameObject_->lifeActive_ || !awoken_ || !isBehaviour()) return;
    if (value && !enableCalled_) {
        // Set before the call, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        enableCalled_ = true;
        OnEnable();
        if (!started_) Engine::Current().loop().QueueStart(this);
    } else if (!value && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

void Component::RunActivation(bool active) {
    if (active) {
        if (!awoken_) {
            awoken_ = true;
            Awake();
            // Awake may have destroyed this component or deactivated its object, and then OnEnable
            // must not follow.
            if (!alive() || destroying_ || !gameObject_->lifeActive_) return;
        }
        if (enabled_ && !enableCalled_) {
            enableCalled_ = true;
            OnEnable();
            if (!started_) Engine::Current().loop().QueueStart(this);
        }
    } else {
        if (enableCalled_) {
            enableCalled_ = false;
            OnDisable();
        }
        // Only deactivation stops routines; SetEnabled(false) leaves them running.
        StopAllCoroutines();
    }
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '{0}' is inactive",
                     gameObject_ ? gameObject_->name() : std::string("?"));
        return {};
    }
    return Engine::Current().Get<RoutineScheduler>().Start(this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& routine) {
    if (routine) Engine::Current().Get<RoutineScheduler>().Stop(routine);
}

void Component::StopAllCoroutines() {
    if (auto* s = Engine::Current().Find<RoutineScheduler>()) s->StopAll(this);
}

}  // namespace engine
