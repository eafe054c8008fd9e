#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

/// Prints an amount into a text through a format with one "{0}" placeholder.
class CoinsText : public engine::Component {
public:
    engine::Ref<engine::Text> textCoins;
    std::string format = "{0}";
    int value = 10;
    /// Shows `value` each time the component is enabled.
    bool autoSetOnEnable = false;

    /// Stores the amount and shows it.
    virtual void SetValue(int rewardCoinsForComplete);
    void OnEnable() override;

    /// `format` with every "{0}" replaced by `amount` (a format without it shows as it is).
    static std::string FormatAmount(const std::string& format, int amount);
};

}  // namespace game
