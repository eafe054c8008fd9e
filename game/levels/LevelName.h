#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

/// A label that prints the level number.
class LevelName : public engine::Component {
public:
    engine::Ref<engine::Text> textLevel;
    /// Text with one placeholder {0} for the level number; set in the scene data.
    std::string format = "{0}";
    /// Show the current level number whenever the label is enabled.
    bool autoSet = true;

    void OnEnable() override;
    /// Shows level number `v` + 1.
    void SetLevel(int v);
};

}  // namespace game
