/*
 * Drives one progress bar from the hub of game events. The bar subscribes while enabled; a level
 * start binds it to the level entity at its index and sets its colours, icons and row, and fill
 * messages for that entity then move it. The helpers look up icons and the candy capacity.
 */
#include "game/ui/UISlider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Game.h"
#include "game/core/GameEvents.h"
#include "game/gameplay/Candy.h"
#include "game/gameplay/JarDefinition.h"
#include "game/levels/ItemsManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelSet.h"
#include "game/levels/Levels.h"

namespace game {

namespace {
// Asks the running game first, then the definition inside the level's jar prototype. A jar index
// outside the set, an empty jar slot or a prototype without a JarDefinition falls back to 190.
float Capacity(const Level& level) {
    if (Game::HasInstance()) return static_cast<float>(Game::Instance()->GetTotalCandies());
    const LevelSet* set = Levels::ActiveLevelSet();
    if (!set || level.jar < 0 || level.jar >= static_cast<int>(set->jars.size()) || !set->jars[level.jar])
        return 190;
    auto* def = set->jars[level.jar]->Prototype().GetComponentInChildren<JarDefinition>(true);
    return def ? static_cast<float>(def->candiesTotal) : 190.0f;
}

std::shared_ptr<engine::Texture> IconOf(const engine::Template* candy) {
    const LevelSet* set = Levels::ActiveLevelSet();
    if (!set || !candy) return nullptr;
    // The candy's position in the set's list is its icon number, so the search compares template
    // pointers and finds only this set's own candies.
    auto it = std::find(set->candies.begin(), set->candies.end(), candy);
    if (it == set->candies.end()) return nullptr;
    return set->GetIconFor(ItemsManager::ItemType::Candy, static_cast<int>(it - set->candies.begin()));
}

void ShowIcon(const engine::Ref<engine::RawImage>& image, const engine::Template* candy) {
    auto* raw = image.get();
    if (!raw) return;
    auto texture = candy ? IconOf(candy) : nullptr;
    // A missing candy or icon hides the whole object. The null test has to come before the move
    // below empties `texture`.
    raw->gameObject()->SetActive(texture != nullptr);
    raw->SetTexture(std::move(texture));
}
}  // namespace

void UISlider::OnEnable() {
    if (auto* f = imageFill.get()) f->SetFillAmount(0);
    _actual = 0;
    if (auto* hub = GameEvents::Instance()) {
        hub->onLevelStarted.AddListener(this, &UISlider::OnLevelStarted);
        hub->onLevelCompleted.AddListener(this, &UISlider::OnLevelCompleted);
        hub->onCandyFound.AddListener(this, &UISlider::OnCandyFound);
        hub->onCandyAmountChanged.AddListener(this, &UISlider::OnCandyAmountChanged);
    }
}

// Mirrors OnEnable; without a live hub there is nothing left to unsubscribe from.
void UISlider::OnDisable() {
    if (!GameEvents::HasInstance()) return;
    auto* hub = GameEvents::Instance();
    hub->onLevelStarted.RemoveListener(this, &UISlider::OnLevelStarted);
    hub->onLevelCompleted.RemoveListener(this, &UISlider::OnLevelCompleted);
    hub->onCandyFound.RemoveListener(this, &UISlider::OnCandyFound);
    hub->onCandyAmountChanged.RemoveListener(this, &UISlider::OnCandyAmountChanged);
}

void UISlider::OnLevelStarted(int levelIndex) {
    Levels* levels = Levels::Instance();
    if (!levels) return;
    _level = &levels->GetLevelByIndex(levelIndex);
    // A level with fewer entities than bars switches the surplus bars off.
    if (index < 0 || index >= static_cast<int>(_level->entities.size())) {
        gameObject()->SetActive(false);
        return;
    }
    const auto& entity = _level->entities[static_cast<std::size_t>(index)];
    // The entity's own colour and icon: the same as its button's. (A dispenser's colour would
    // be another kind's whenever the dispensers and the entities run in different orders.)
    if (auto* f = imageFill.get()) {
        f->SetColor(entity.GetColor());
        f->SetFillAmount(0);
    }
    // The empty bar is a pale tint of the kind, so each bar reads before any candy lands.
    if (auto* back = gameObject()->GetComponent<engine::Image>(); back && back != imageFill.get())
        back->SetColor(glm::mix(engine::Color(1.0f), entity.GetColor(), 0.3f));
    ShowIcon(icon, entity.candy);
    // A candy other than the entity's own marks a mix; with several, the last one is shown.
    const engine::Template* mixed = nullptr;
    for (const engine::Template* kind : entity.getPrefabs(*_level))
        if (kind != entity.candy) mixed = kind;
    ShowIcon(iconMix, mixed);
    _count = entity.count * Capacity(*_level);
    _actual = 0;

    // Buttons stand in the order of the level's kinds, the first on the right of the screen.
    const auto kinds = _level->GetCandiesPrefabs();
    const auto slot = std::find(kinds.begin(), kinds.end(), entity.candy) - kinds.begin();
    // With 3 kinds, slot 0 gives row 2 and slot 2 gives row 0. A slot past the third, or a candy
    // not in the list, goes negative and takes the index instead.
    _row = static_cast<int>(std::min(kinds.size(), std::size_t{3})) - 1 - static_cast<int>(slot);
    if (_row < 0) _row = index;
    if (rowSpacing != 0)
        if (auto* rt = dynamic_cast<engine::RectTransform*>(transform()))
            rt->SetAnchoredPosition(rowOrigin - glm::vec2(0, rowSpacing * static_cast<float>(_row)));
}

void UISlider::OnLevelCompleted(int) {}

void UISlider::OnCandyFound(Candy* candy, int) {
    // The candy's own id says which entity it counts for (the second value is the dispenser).
    if (candy && candy->id == index) _actual += 1;
}

// Bars of other entities hear the same event, so the entity is checked first; a fill of 1.2 shows
// as a full bar.
void UISlider::OnCandyAmountChanged(int entity, float fill) {
    if (entity != index) return;
    if (auto* f = imageFill.get()) f->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
}

}  // namespace game
