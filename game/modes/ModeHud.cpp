/*
 * Keeps the top bar in step with the level through two hub events. A level start writes the number
 * and task, empties the fill image and draws the order row, and each candy change then only moves
 * the fill. The number comes with the event, but the task and the row are read from the running
 * GameChallengeLevel, so its level must already be spawned when the start event fires.
 */
#include "game/modes/ModeHud.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/modes/ChallengeLevel.h"
#include "game/modes/GameChallengeLevel.h"
#include "game/ui/UIStyle.h"

namespace game {

void ModeHud::OnEnable() {
    auto* hub = GameEvents::Instance();
    hub->onChallengeLevelStarted.AddListener(this, &ModeHud::OnChallengeLevelStarted);
    hub->onCandiesChanged.AddListener(this, &ModeHud::OnCandiesChanged);
    _subscribed = true;
}

void ModeHud::OnDisable() {
    // The flag skips a disable that had no matching enable, and the hub itself may already be
    // gone, in which case there is nothing to unregister from.
    if (!_subscribed || !GameEvents::HasInstance()) return;
    auto* hub = GameEvents::Instance();
    hub->onChallengeLevelStarted.RemoveListener(this, &ModeHud::OnChallengeLevelStarted);
    hub->onCandiesChanged.RemoveListener(this, &ModeHud::OnCandiesChanged);
    _subscribed = false;
}

void ModeHud::OnChallengeLevelStarted(int index) {
    // The index counts from zero, so index 0 is shown as "Challenge 1".
    if (textLevel) textLevel->SetText(fmt::format("Challenge {0}", index + 1));
    GameChallengeLevel* game = GameChallengeLevel::Instance();
    if (textTask && game)
        textTask->SetText(game->isSortingType() ? "Sort each candy into its jar!"
                                                : "Fill the jar one kind at a time!");
    if (imageFill) imageFill->SetFillAmount(0);
    ShowOrder();
}

// A row of candy-coloured dots with arrows between: the recipe of an order level, so the
// player knows which pin comes first.
void ModeHud::ShowOrder() {
    GameChallengeLevel* game = GameChallengeLevel::Instance();
    ChallengeLevel* level = game ? game->GetSpawnedLevel() : nullptr;
    // A missing game leaves level null, so the level test also guards the isSortingType call after
    // it.
    if (!orderRow || !level || game->isSortingType()) return;
    const int n = static_cast<int>(level->entities.size());
    constexpr float kDot = 64, kGap = 56;
    const float width = static_cast<float>(n) * kDot + static_cast<float>(n - 1) * kGap;
    for (int i = 0; i < n; ++i) {
        // Centres the row on x = 0. Three dots give a width of 3 * 64 + 2 * 56 = 304, so their
        // centres fall at -120, 0 and 120.
        const float x = -width * 0.5f + kDot * 0.5f + static_cast<float>(i) * (kDot + kGap);
        const auto& palette = UIStyle::colors();
        auto* dot = UIStyle::ShapeImage(
            orderRow.get(), "Kind" + std::to_string(i),
            engine::Shape::Of(engine::ShapeKind::Circle).WithBorder(6, engine::Color(1)),
            level->entities[static_cast<std::size_t>(i)].GetColor(), {x, 0}, {kDot, kDot});
        dot->SetRaycastTarget(false);
        // The last dot gets no arrow. The others have theirs 60 to the right of the dot's centre,
        // the middle of the gap.
        if (i + 1 < n) {
            auto* arrow = UIStyle::ShapeImage(orderRow.get(), "Then" + std::to_string(i),
                                              engine::Shape::Of(engine::ShapeKind::Arrow), palette.ink,
                                              {x + (kDot + kGap) * 0.5f, 0}, {36, 36});
            arrow->SetRaycastTarget(false);
        }
    }
}

void ModeHud::OnCandiesChanged(float fill) {
    if (imageFill) imageFill->SetFillAmount(fill);
}

}  // namespace game
