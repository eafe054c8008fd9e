#include "game/modes/RewardedVideo.h"

#include "engine/core/Log.h"

namespace game {

void RewardedVideo::Show(const std::function<void()>& /*onRewarded*/, const std::function<void()>& onNotRewarded,
                         const std::string& placement) {
    // The ad service has no video to show yet.
    engine::Log::Info("Rewarded video {0}: none ready", placement);
    if (onNotRewarded) onNotRewarded();
}

}  // namespace game
