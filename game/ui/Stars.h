#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

/// The live diamond counter: shows the balance and every new one raised on onDiamondsChanged.
class Stars : public engine::Component {
public:
    engine::Ref<engine::Text> textCoins;
    std::string format = "{0}";
    bool autoSetOnEnable = true;

    /// Writes `n` through `format`.
    virtual void SetValue(int n);
    void OnEnable() override;
    void OnDisable() override;
    void OnDiamondsChanged(int diamonds) { SetValue(diamonds); }

private:
    bool _subscribed = false;
};

}  // namespace game
