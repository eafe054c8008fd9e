#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class LocalAdNetwork;

/// The local network's rewarded video: a full-screen animated card with a countdown; its close
/// button appears once the video has played, and the back button leaves it early. It runs on real time, so a
/// paused game does not stop it, and survives scene loads.
class AdVideoCard : public engine::Component {
public:
    /// Builds the card over everything, playing for `network`.
    static AdVideoCard* Create(LocalAdNetwork* network);

    engine::Ref<engine::Button> buttonClose;
    engine::Ref<engine::Text> textCountdown;
    engine::Ref<engine::Image> imageProgress;
    engine::Ref<engine::Image> imageJarFill;
    engine::Ref<engine::RectTransform> orbit;
    engine::Ref<engine::RectTransform> title;

    void Update() override;
    void OnDestroy() override;

    /// Seconds played so far.
    float elapsed() const { return _elapsed; }

private:
    void OnClose();
    LocalAdNetwork* _network = nullptr;
    float _elapsed = 0;
    bool _finished = false;
};

}  // namespace game
