/*
 * Passes on trigger events for colliders tagged Candy and, with destroyOnEnter set, times each
 * candy until its body is removed. The lists candies and times run in parallel, so an insertion,
 * removal or compaction has to treat both alike.
 */
#include "game/gameplay/CandySenzor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Tags.h"

namespace game {

void CandySenzor::OnTriggerEnter(engine::Collider* other) {
    if (!other->CompareTag(Tags::Candy)) return;
    onCandy.Invoke(other);
    if (destroyOnEnter) {
        candies.emplace_back(other);
        times.push_back(0.0f);
    }
}

void CandySenzor::OnTriggerExit(engine::Collider* other) {
    if (!other->CompareTag(Tags::Candy)) return;
    if (destroyOnEnter) {
        auto it = std::find(candies.begin(), candies.end(), engine::Ref<engine::Collider>(other));
        if (it != candies.end()) {
            // The time goes first, since erasing from candies invalidates the iterator that gives
            // the index.
            times.erase(times.begin() + (it - candies.begin()));
            candies.erase(it);
        }
    }
    onCandyLost.Invoke(other);
}

// Survivors are shifted down to slot w during the loop: with three candies and the middle one due,
// the third moves to slot 1 and both lists shrink to 2.
void CandySenzor::FixedUpdate() {
    if (!destroyOnEnter) return;
    const float dt = engine::Time::fixedDeltaTime();
    std::size_t w = 0;
    for (std::size_t i = 0; i < candies.size(); ++i) {
        engine::Collider* c = candies[i].get();
        if (!c) continue;  // destroyed meanwhile
        times[i] += dt;
        if (times[i] < destroyAfterTime) {
            candies[w] = candies[i];
            times[w] = times[i];
            ++w;
            continue;
        }
        c->transform()->SetParent(transform()->parent(), true);
        engine::Rigidbody* body = c->attachedRigidbody();
        if (!body) body = c->GetComponent<engine::Rigidbody>();
        if (body) engine::Destroy(body);
    }
    candies.resize(w);
    times.resize(w);
}

}  // namespace game
