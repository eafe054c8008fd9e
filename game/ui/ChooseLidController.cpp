/*
 * Offers up to six lids and keeps the bottle, the icon marks and the listeners on GameEvents in
 * step with the player's pick. Start builds the offer once, then fills the icons, colour buttons
 * and pager from the active level set. From then on pages arrive through OnValueChanged and
 * colours through ChangeColor; both share `_previousPage` and `_color`. The level has to be set
 * before Start, as its own lid is read only while the offer is built.
 */
#include "game/ui/ChooseLidController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "game/core/GameEvents.h"
#include "game/gameplay/BottleController.h"
#include "game/levels/BetterRandom.h"
#include "game/levels/ItemsManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelSet.h"
#include "game/levels/Levels.h"
#include "game/ui/ModelIcon.h"
#include "game/ui/UIPager.h"

namespace game {

void ChooseLidController::Start() {
    StartCoroutine(StartCo());
}

void ChooseLidController::BuildOffer() {
    // Lid 0 stands in when no level was set.
    const int own = _level ? _level->lead : 0;
    std::vector<int> unlocked;
    if (ItemsManager* items = ItemsManager::Instance())
        unlocked = items->GetAllItemsUnlockedByType(ItemType::Lead);
    BetterRandom<int> picker(unlocked);
    picker.Exclude({own});
    // The count includes the level's own lid, so only n - 1 others are drawn; with one or no
    // unlocked lid the offer is just the own one.
    const int n = std::min(MAX_NUMBER_OF_ICONS, static_cast<int>(unlocked.size()));
    picker.Trim(n);
    lidsIndices = n > 1 ? picker.Next(n - 1, false) : std::vector<int>{};
    if (lidsIndices.empty()) {
        lidsIndices = {own};
    } else {
        const int i = engine::Random::Range(0, static_cast<int>(lidsIndices.size()));
        // The own lid takes the slot of a random pick, which moves to the end so it isn't lost:
        // own 3, picks {7, 1, 5} and i = 1 give {7, 3, 5, 1}.
        if (static_cast<int>(lidsIndices.size()) < n) {
            lidsIndices.push_back(lidsIndices[static_cast<std::size_t>(i)]);
            lidsIndices[static_cast<std::size_t>(i)] = own;
        } else {
            lidsIndices[static_cast<std::size_t>(i)] = own;
        }
    }
}

engine::Routine ChooseLidController::StartCo() {
    BuildOffer();
    const LevelSet* set = Levels::ActiveLevelSet();
    std::vector<std::string> names;
    for (int lid : lidsIndices) {
        const bool known = set && lid >= 0 && lid < static_cast<int>(set->caps.size()) && set->caps[lid];
        names.push_back(known ? set->caps[static_cast<std::size_t>(lid)]->name()
                              : "Lid " + std::to_string(lid + 1));
    }
    // The callbacks are stored in other objects, so they hold a checked reference instead of a
    // bare `this`.
    engine::Ref<ChooseLidController> self(this);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        ModelIcon* icon = icons[i].get();
        if (!icon) continue;
        const bool used = i < lidsIndices.size();
        icon->gameObject()->SetActive(used);
        if (!used) continue;
        // This is the page, not the lid's item index; OnIconChosen compares it with the pager's
        // selection.
        icon->modelIndex = static_cast<int>(i);
        icon->onClick = [self](int page) {
            if (self) self->OnIconChosen(page);
        };
        if (auto* raw = icon->GetComponentInChildren<engine::RawImage>(true))
            if (set) raw->SetTexture(set->GetIconFor(ItemType::Lead, lidsIndices[i]));
    }
    for (std::size_t i = 0; i < colorButtonImages.size(); ++i)
        if (colorButtonImages[i] && set && i < set->colors.size())
            colorButtonImages[i]->SetColor(set->colors[i]);
    _previousPage = 0;
    if (pager)
        pager->Setup(names, 0, [self](int page) {
            if (self) self->OnValueChanged(page);
        });
    else
        OnValueChanged(0);
    co_await engine::NextFrame{};
    ChangeColor(0);
}

int ChooseLidController::PageOf(int lid) const {
    auto it = std::find(lidsIndices.begin(), lidsIndices.end(), lid);
    return it == lidsIndices.end() ? -1 : static_cast<int>(it - lidsIndices.begin());
}

// `_previousPage` holds the page now shown. After Hide a choice is still announced and marked, but
// the bottle is left alone.
void ChooseLidController::OnValueChanged(int page) {
    if (page < 0 || page >= static_cast<int>(lidsIndices.size())) return;
    if (GameEvents::HasInstance()) GameEvents::Instance()->onLidModelChanged.Invoke(lidsIndices[page]);
    _previousPage = page;
    if (bottle && !_hidden) bottle->ShowLeadModel(lidsIndices[page], _color);
    MarkChoice();
}

// Moves only the pager; the bottle and marks follow once its callback reaches OnValueChanged.
void ChooseLidController::OnIconChosen(int iconIndex) {
    if (!pager || iconIndex == pager->selected) return;
    pager->SetValue(iconIndex, true);
}

void ChooseLidController::ChangeColor(int buttonIndex) {
    _color = buttonIndex;
    // `lidsIndices` is empty until StartCo has run, hence the range check.
    if (bottle && !_hidden && _previousPage < static_cast<int>(lidsIndices.size()))
        bottle->ShowLeadModel(lidsIndices[static_cast<std::size_t>(_previousPage)], _color);
    MarkChoice();
    if (GameEvents::HasInstance()) GameEvents::Instance()->onLidColorChanged.Invoke(buttonIndex);
}

void ChooseLidController::MarkChoice() {
    for (std::size_t i = 0; i < iconMarks.size(); ++i)
        if (engine::GameObject* mark = iconMarks[i].get())
            mark->SetActive(static_cast<int>(i) == _previousPage);
    for (std::size_t i = 0; i < colorMarks.size(); ++i)
        if (engine::GameObject* mark = colorMarks[i].get()) mark->SetActive(static_cast<int>(i) == _color);
}

// Stops later choices from reaching the bottle; nothing in this class clears the flag again.
void ChooseLidController::Hide() {
    _hidden = true;
}

}  // namespace game
