#include "game/ui/ResultCardAnimation.h"

#include "engine/anim/AnimatorController.h"

namespace game {

std::shared_ptr<const engine::AnimatorController> ResultCardAnimation::Controller() {
    using namespace engine;
    static const std::shared_ptr<const AnimatorController> shared = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "result card";
        // Enabling starts in the empty state at its end, so the entrance plays from its start
        // on the next frame, swoosh included.
        AnimState waiting{"Waiting", {}, {}, 0};
        AnimState in{"In", {}, {}, 0};
        AnimTrack grow;
        grow.property = AnimProperty::Scale;
        grow.from = glm::vec4(0.9f, 0.9f, 1, 0);
        grow.to = glm::vec4(1, 1, 1, 0);
        grow.duration = 0.3f;
        grow.ease = Ease::OutBack;
        in.tracks = {grow};
        in.events = {{0, SWOOSH_EVENT}};
        c->states = {waiting, in};
        c->transitions = {{"Waiting", "In", {}, true}};
        c->entryState = "Waiting";
        return c;
    }();
    return shared;
}

}  // namespace game
