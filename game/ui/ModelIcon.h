#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace game {

/// A clickable icon that stands for one page of a model chooser.
class ModelIcon : public engine::Component {
public:
    int modelIndex = 0;
    std::function<void(int)> onClick;

    void OnClick() {
        if (onClick) onClick(modelIndex);
    }
};

}  // namespace game
