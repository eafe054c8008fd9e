#pragma once
#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Template;
}

namespace game {

/// A row of dots, one per page; the selected dot is highlighted and a dot click selects it.
class UIDotsPager : public engine::Component {
public:
    /// The dot (with a UIDot, and a Button to be clickable).
    const engine::Template* dotPrefab = nullptr;
    int selected = 0;
    std::vector<engine::Ref<engine::GameObject>> spawnedDots;
    /// Icon colours of the selected and the other dots.
    engine::Color selectedColor{1, 1, 1, 1};
    engine::Color normalColor{1, 1, 1, 0.45f};

    /// Makes `items` dots and selects `selectedIndex` (with the callback).
    void Setup(int items, int selectedIndex, std::function<void(int)> callback);
    void SetValue(int v, bool sendEvent);
    void OnDotClicked(int index);
    /// Next page, wrapping from the last to the first.
    void MoveNext();
    /// Previous page, wrapping from the first to the last.
    void MoveBack();

private:
    void MakeDots(int count);
    void Highlight();
    std::function<void(int)> onValueChanged;
};

}  // namespace game
