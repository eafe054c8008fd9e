#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace game {

class UISwitcher;

/// The challenge scene's lost panel: back to the select screen, or a retry after a video offer.
class PaneChallengeLevelfailed : public engine::Component {
public:
    engine::Ref<UISwitcher> switcher;
    engine::Ref<engine::Button> buttonHome;
    engine::Ref<engine::Button> buttonReload;

    void OnBack();
    void OnReload();
    void REWARDED_VIDEO_SHOW();
    void ON_REWARDER_SUCCESS();
    void ON_REWARDER_FAILED();

    void Awake() override;
    void OnEnable() override;
};

}  // namespace game
