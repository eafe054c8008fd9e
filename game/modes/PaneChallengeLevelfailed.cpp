/*
 * Stops the music and plays the lost sound whenever the panel is enabled, and leads its buttons to
 * the running GameChallengeLevel. Home calls GoBack directly; reload first offers a rewarded
 * video, and both answers to that offer end in ReloadThisLevel, so the retry does not depend on a
 * reward. The level is looked up at the moment of the call, and with no instance the call does
 * nothing.
 */
#include "game/modes/PaneChallengeLevelfailed.h"

#include "engine/ui/Button.h"
#include "game/modes/GameChallengeLevel.h"
#include "game/services/AdManager.h"
#include "game/services/Bgm.h"
#include "game/services/Sfx.h"
#include "game/ui/UISwitcher.h"

namespace game {

void PaneChallengeLevelfailed::Awake() {
    // The listeners hold this Ref and test it on each click before they call into the panel.
    engine::Ref<PaneChallengeLevelfailed> self(this);
    if (buttonHome)
        buttonHome->onClick.AddListener(this, [self] {
            if (self) self->OnBack();
        });
    if (buttonReload)
        buttonReload->onClick.AddListener(this, [self] {
            if (self) self->OnReload();
        });
}

void PaneChallengeLevelfailed::OnEnable() {
    if (switcher) switcher->SetView(0, true);
    Bgm::Stop();
    Sfx::Play(Sfx::SfxID::LevelFailed);
}

void PaneChallengeLevelfailed::OnBack() {
    if (GameChallengeLevel* game = GameChallengeLevel::Instance()) game->GoBack();
}

void PaneChallengeLevelfailed::OnReload() {
    REWARDED_VIDEO_SHOW();
}

void PaneChallengeLevelfailed::REWARDED_VIDEO_SHOW() {
    AdManager::ShowRewardedAdTo(this, &PaneChallengeLevelfailed::ON_REWARDER_SUCCESS,
                                &PaneChallengeLevelfailed::ON_REWARDER_FAILED,
                                AdManager::RV_CHALLENGE_REPLAY);
}

void PaneChallengeLevelfailed::ON_REWARDER_SUCCESS() {
    if (GameChallengeLevel* game = GameChallengeLevel::Instance()) game->ReloadThisLevel();
}

void PaneChallengeLevelfailed::ON_REWARDER_FAILED() {
    if (GameChallengeLevel* game = GameChallengeLevel::Instance()) game->ReloadThisLevel();
}

}  // namespace game
