#pragma once
#include <functional>
#include <string>

namespace game {

/// The modes' one way to ask for a rewarded video: through the ad service when it can show
/// one, else the no-reward callback at once (the Parts' "no video ready" path).
class RewardedVideo {
public:
    static void Show(const std::function<void()>& onRewarded, const std::function<void()>& onNotRewarded,
                     const std::string& placement);
};

}  // namespace game
