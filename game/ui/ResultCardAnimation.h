#pragma once
#include <memory>

namespace engine {
struct AnimatorController;
}

namespace game {

/// The result view's entrance: it grows into place each time it shows, and its first frame
/// raises "PlaySwoosh" for the swoosh that goes with the movement.
class ResultCardAnimation {
public:
    static constexpr const char* SWOOSH_EVENT = "PlaySwoosh";
    static std::shared_ptr<const engine::AnimatorController> Controller();
};

}  // namespace game
