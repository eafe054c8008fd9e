#include "game/ui/UISlider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/core/Game.h"
#include "game/core/GameEvents.h"
#include "game/gameplay/JarController.h"
#include "game/gameplay/JarDefinition.h"
#include "game/levels/Level.h"
#include "game/levels/LevelSet.h"
#include "game/levels/Levels.h"

namespace game {

namespace {
// The level controller knows the dispensers and the bottle. Without one (a panel shown on its
// own) the same values come from the level: dispenser `index` pours the index-th distinct candy
// model, and the bottle holds the capacity of the level's jar model.
engine::Color DispenserColor(const Level& level, int index) {
    if (Game::HasInstance())
        if (JarController* jar = Game::Instance()->GetJar(index)) return jar->GetColor();
    auto prefabs = level.GetCandiesPrefabs();
    if (index < static_cast<int>(prefabs.size())) return JarController::GetColorFromCandyPrefab(prefabs[index]);
    return level.entities[index].GetColor();
}

float Capacity(const Level& level) {
    if (Game::HasInstance()) return static_cast<float>(Game::Instance()->GetTotalCandies());
    const LevelSet* set = Levels::ActiveLevelSet();
    if (!set || level.jar < 0 || level.jar >= static_cast<int>(set->jars.size()) || !set->jars[level.jar]) return 190;
    auto* def = set->jars[level.jar]->Prototype().GetComponentInChildren<JarDefinition>(true);
    return def ? static_cast<float>(def->candiesTotal) : 190.0f;
}
}  // namespace

void UISlider::OnEnable() {
    if (auto* f = imageFill.get()) f->SetFillAmount(0);
    _actual = 0;
    if (auto* hub = GameEvents::Instance()) {
        hub->onLevelStarted.AddListener(this, &UISlider::OnLevelStarted);
        hub->onLevelCompleted.AddListener(this, &UISlider::OnLevelCompleted);
        hub->onCandyFound.AddListener(this, &UISlider::OnCandyFound);
    }
}

void UISlider::OnDisable() {
    if (!GameEvents::HasInstance()) return;
    auto* hub = GameEvents::Instance();
    hub->onLevelStarted.RemoveListener(this, &UISlider::OnLevelStarted);
    hub->onLevelCompleted.RemoveListener(this, &UISlider::OnLevelCompleted);
    hub->onCandyFound.RemoveListener(this, &UISlider::OnCandyFound);
}

void UISlider::OnLevelStarted(int levelIndex) {
    Levels* levels = Levels::Instance();
    if (!levels) return;
    _level = &levels->GetLevelByIndex(levelIndex);
    if (index < 0 || index >= static_cast<int>(_level->entities.size())) {
        gameObject()->SetActive(false);
        return;
    }
    if (auto* f = imageFill.get()) f->SetColor(DispenserColor(*_level, index));
    _count = _level->entities[index].count * Capacity(*_level);
    _actual = 0;
}

void UISlider::OnLevelCompleted(int) {}

void UISlider::OnCandyFound(Candy*, int kind) {
    if (kind != index) return;
    _actual += 1;
    if (auto* f = imageFill.get()) f->SetFillAmount(_count > 0 ? std::clamp(_actual / _count, 0.0f, 1.0f) : 1.0f);
}

}  // namespace game
