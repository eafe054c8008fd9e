#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace game {

/// Shows its image only for the first ShowOnlyFirstTime that starts in this run of the app.
class ShowOnlyFirstTime : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    /// True once any ShowOnlyFirstTime has started in this run (not stored).
    static bool didShow();

    void Start() override;
};

}  // namespace game
