#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace game {

/// One dot of a dots pager; a click on its button raises `onClicked` with its index.
class UIDot : public engine::Component {
public:
    int index = 0;
    engine::Ref<engine::Image> icon;
    engine::Event<int> onClicked;

    void Awake() override;

private:
    void OnButtonClicked();
};

}  // namespace game
