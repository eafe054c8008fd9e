/*
 * Steps through a list of named items and keeps the label, the arrows and the spacers in line with
 * the selection. Setup and the arrow handlers go through SetValue, which stores the index,
 * refreshes the view and then calls the callback, so the callback sees the new state.
 */
#include "game/ui/UIPager.h"

namespace game {

void UIPager::Awake() {
    // Each arrow steps the way it faces once `reverse` swaps their places.
    if (auto* p = buttonPrev.get()) p->onClick.RemoveListener(this, &UIPager::OnButtonPrevClicked);
    if (auto* n = buttonNext.get()) n->onClick.RemoveListener(this, &UIPager::OnButtonNextClicked);
    if (auto* p = buttonPrev.get()) p->onClick.AddListener(this, &UIPager::OnButtonNextClicked);
    if (auto* n = buttonNext.get()) n->onClick.AddListener(this, &UIPager::OnButtonPrevClicked);
}

void UIPager::Setup(int selectedIndex, std::function<void(int)> callback) {
    onValueChanged = std::move(callback);
    SetValue(selectedIndex, true);
}

void UIPager::Setup(std::vector<std::string> newItems, int selectedIndex, std::function<void(int)> callback) {
    onValueChanged = std::move(callback);
    // Refresh reads the items, so they go in before the selection.
    items = std::move(newItems);
    SetValue(selectedIndex, true);
}

void UIPager::SetValue(int v, bool sendEvent) {
    selected = v;
    Refresh();
    if (sendEvent && onValueChanged) onValueChanged(v);
}

void UIPager::Refresh() {
    const int count = static_cast<int>(items.size());
    // `a` is the arrow hidden on the first item, `b` the one hidden on the last. With 3 items and
    // 0 selected, `a` gives way to its spacer and `b` shows; with no items both are hidden.
    engine::Button* a = reverse ? buttonNext.get() : buttonPrev.get();
    engine::Button* b = reverse ? buttonPrev.get() : buttonNext.get();
    if (showArrows) {
        if (a) a->gameObject()->SetActive(selected > 0);
        if (a && spacePrev) spacePrev->SetActive(selected < 1);
        if (b) b->gameObject()->SetActive(selected < count - 1);
        if (b && spaceNext) spaceNext->SetActive(selected >= count - 1);
    } else {
        for (engine::Button* btn : {a, b})
            if (btn) btn->gameObject()->SetActive(false);
        if (spacePrev) spacePrev->SetActive(false);
        if (spaceNext) spaceNext->SetActive(false);
    }
    // An index outside the list blanks the label instead of reading past the end.
    if (auto* t = textValue.get())
        t->SetText(selected >= 0 && selected < count ? items[selected] : std::string());
}

void UIPager::OnButtonNextClicked() {
    if (selected < static_cast<int>(items.size()) - 1) SetValue(selected + 1, true);
}

void UIPager::OnButtonPrevClicked() {
    if (selected > 0) SetValue(selected - 1, true);
}

}  // namespace game
