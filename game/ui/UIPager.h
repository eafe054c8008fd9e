#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

/// A page selector: the selected item's name between two arrow buttons.
class UIPager : public engine::Component {
public:
    engine::Ref<engine::Text> textValue;
    engine::Ref<engine::Button> buttonNext;
    engine::Ref<engine::Button> buttonPrev;
    /// Shown in place of a hidden arrow.
    engine::Ref<engine::GameObject> spaceNext;
    engine::Ref<engine::GameObject> spacePrev;
    bool reverse = false;
    bool showArrows = true;
    int selected = 0;
    std::vector<std::string> items;

    /// Stores the callback and selects `selectedIndex` (with the callback).
    void Setup(int selectedIndex, std::function<void(int)> callback);
    void Setup(std::vector<std::string> newItems, int selectedIndex, std::function<void(int)> callback);
    /// Selects `v`, refreshes, and calls the callback when `sendEvent`.
    void SetValue(int v, bool sendEvent);
    /// One step forward, if there is one.
    void OnButtonNextClicked();
    /// One step back, if there is one.
    void OnButtonPrevClicked();

    void Awake() override;

private:
    void Refresh();
    std::function<void(int)> onValueChanged;
};

}  // namespace game
