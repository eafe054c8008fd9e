#include "game/modes/ChallengeCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/modes/ChallengeLevel.h"
#include "game/modes/GameChallengeLevel.h"

namespace game {

void ChallengeCamera::LateUpdate() {
    auto* camera = GetComponent<engine::Camera>();
    GameChallengeLevel* game = GameChallengeLevel::HasInstance() ? GameChallengeLevel::Instance() : nullptr;
    ChallengeLevel* level = game ? game->GetSpawnedLevel() : nullptr;
    if (!camera || !level) return;
    const glm::vec4 b = level->bounds + glm::vec4(-padding, -padding, padding, padding);
    const float aspect = std::max(0.1f, camera->aspect());
    const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float usable = 1.0f - topMargin - bottomMargin;
    const float height = b.w - b.y, width = b.z - b.x;
    // The distance at which the puzzle's height fits the usable band and its width the screen.
    const float byHeight = height / (2.0f * tanHalf * usable);
    const float byWidth = width / (2.0f * tanHalf * aspect);
    const float distance = std::max(byHeight, byWidth);
    // Centre the puzzle in the usable band: shift the view by the margins' difference.
    const float viewHeight = 2.0f * tanHalf * distance;
    const float centreY = (b.y + b.w) * 0.5f + (topMargin - bottomMargin) * 0.5f * viewHeight;
    const glm::vec3 origin = level->transform()->position();
    camera->transform()->SetPosition(origin + glm::vec3((b.x + b.z) * 0.5f, centreY, -distance));
    camera->transform()->SetRotation(glm::quat(1, 0, 0, 0));
}

}  // namespace game
