/*
 * Spawns a row of clickable dots from a template and keeps the selected one in its own colour.
 * Setup, a dot click and the two step methods go through SetValue, which stores the index,
 * recolours the row and then calls the stored callback.
 */
#include "game/ui/UIDotsPager.h"

#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "game/ui/UIDot.h"

namespace game {

void UIDotsPager::Setup(int items, int selectedIndex, std::function<void(int)> callback) {
    onValueChanged = std::move(callback);
    // The dots must exist before SetValue colours them.
    MakeDots(items);
    SetValue(selectedIndex, true);
}

void UIDotsPager::MakeDots(int count) {
    for (auto& d : spawnedDots)
        if (auto* g = d.get()) g->SetActive(false);
    spawnedDots.clear();
    if (!dotPrefab) return;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::Instantiate(*dotPrefab, transform());
        if (!go) continue;
        if (auto* dot = go->GetComponent<UIDot>()) {
            dot->index = i;
            dot->onClicked.AddListener(this, &UIDotsPager::OnDotClicked);
        }
        go->SetActive(true);
        spawnedDots.emplace_back(go);
    }
}

void UIDotsPager::Highlight() {
    for (int i = 0; i < static_cast<int>(spawnedDots.size()); ++i) {
        auto* go = spawnedDots[i].get();
        auto* dot = go ? go->GetComponent<UIDot>() : nullptr;
        if (dot && dot->icon) dot->icon->SetColor(i == selected ? selectedColor : normalColor);
    }
}

void UIDotsPager::SetValue(int v, bool sendEvent) {
    selected = v;
    Highlight();
    if (sendEvent && onValueChanged) onValueChanged(v);
}

void UIDotsPager::OnDotClicked(int index) {
    SetValue(index, true);
}

void UIDotsPager::MoveNext() {
    const int n = static_cast<int>(spawnedDots.size());
    // The guard avoids a modulo by zero; with 5 dots, 4 goes on to (4 + 1) % 5 = 0.
    if (n > 0) SetValue((selected + 1) % n, true);
}

void UIDotsPager::MoveBack() {
    const int n = static_cast<int>(spawnedDots.size());
    // Adding n first keeps the dividend from going negative: with 5 dots, 0 goes back to 4, where
    // -1 % 5 would be -1.
    if (n > 0) SetValue((selected - 1 + n) % n, true);
}

}  // namespace game
