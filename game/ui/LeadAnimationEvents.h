#pragma once
#include "engine/core/Component.h"
#include "game/services/Sfx.h"

namespace game {

/// Sounds played from the lid's animation: when it comes in, while it turns, as it leaves.
class LeadAnimationEvents : public engine::Component {
public:
    Sfx::SfxID introId = Sfx::SfxID::LidOpened;
    Sfx::SfxID scrollId = Sfx::SfxID::DispenserMoveStarted;
    Sfx::SfxID outroId = Sfx::SfxID::LidClosed;

    void PlayIntro() { Sfx::Play(introId); }
    void PlayScroll() { Sfx::Play(scrollId); }
    void PlayOutro() { Sfx::Play(outroId); }
};

}  // namespace game
