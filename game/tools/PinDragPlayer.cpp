/*
 * Turns a list of timed drags into mouse input, one step a frame. Play resets the progress, and
 * BeginFrame then presses at the start point, slides the pointer along the pin and lets go before
 * it takes the next drag. Drags run in list order and never overlap, so one that falls due while
 * another is held has to wait. BeginFrame depends on the hooks added in Awake.
 */
#include "game/tools/PinDragPlayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/modes/ChallengeLevel.h"
#include "game/modes/ChallengePin.h"
#include "game/modes/GameChallengeLevel.h"

namespace game {

PinDragPlayer::~PinDragPlayer() {
    if (engine::Engine::Exists()) engine::Engine::Current().RemoveHooks(this);
}

void PinDragPlayer::Awake() {
    engine::Engine::Current().AddHooks(this);
}

void PinDragPlayer::OnDestroy() {
    engine::Engine::Current().RemoveHooks(this);
}

void PinDragPlayer::Play(std::vector<ChallengePuzzle::Drag> drags) {
    // A press held from the earlier list is let go here, since clearing dragging_ below would
    // leave the button down.
    if (dragging_) engine::Input::InjectMouseButton(0, false);
    drags_ = std::move(drags);
    next_ = 0;
    dragging_ = false;
    release_ = false;
    start_ = engine::Time::time();
}

bool PinDragPlayer::DragPoints(int pin, float by, glm::vec2& from, glm::vec2& to) {
    GameChallengeLevel* game = GameChallengeLevel::HasInstance() ? GameChallengeLevel::Instance() : nullptr;
    ChallengeLevel* level = game ? game->GetSpawnedLevel() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!level || !camera || pin < 0 || pin >= static_cast<int>(level->pins.size()) || !level->pins[pin])
        return false;
    engine::Transform* t = level->pins[static_cast<std::size_t>(pin)]->transform();
    engine::Transform* handle = t->Find("Handle");
    // A pin without a "Handle" child is gripped at its own position.
    const glm::vec3 start = handle ? handle->position() : t->position();
    const glm::vec3 end = start + t->TransformDirection({1, 0, 0}) * by;
    from = glm::vec2(camera->WorldToScreenPoint(start));
    to = glm::vec2(camera->WorldToScreenPoint(end));
    return true;
}

void PinDragPlayer::BeginFrame() {
    // The release takes a whole frame, so the next drag presses one frame later at the earliest.
    if (release_) {
        engine::Input::InjectMouseButton(0, false);
        release_ = false;
        dragging_ = false;
        ++next_;
        return;
    }
    if (next_ >= drags_.size()) return;
    const ChallengePuzzle::Drag& d = drags_[next_];
    const float t = engine::Time::time() - start_;
    if (!dragging_) {
        if (t < d.at) return;
        if (!DragPoints(d.pin, d.by, from_, to_)) {
            ++next_;  // no such pin on this board: nothing to pull
            return;
        }
        engine::Input::InjectMousePosition(from_);
        engine::Input::InjectMouseButton(0, true);
        dragging_ = true;
        return;
    }
    // Progress counts from the planned time, not from the press: with at = 2 and seconds = 1, time
    // 2.25 gives k = 0.25.
    const float k = std::clamp((t - d.at) / d.seconds, 0.0f, 1.0f);
    engine::Input::InjectMousePosition(from_ + (to_ - from_) * k);
    if (k >= 1.0f) release_ = true;  // let go on the next frame, where the pointer rests
}

}  // namespace game
