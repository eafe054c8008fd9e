#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace game {

/// Why a video could not be shown, as the network reports it.
struct AdError {
    std::string description;
    int code = 0;
};

/// The rewarded-video part of an ad network SDK. Notifications arrive on the main thread,
/// between frames, a frame or more after what caused them.
class AdNetwork {
public:
    static constexpr const char* REWARDED_VIDEO = "REWARDED_VIDEO";

    virtual ~AdNetwork() = default;
    /// Starts the SDK with the app's key and the ad units to prepare.
    virtual void Init(const std::string& appKey, const std::vector<std::string>& adUnits) = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;
    /// The app went to the background (true) or came back.
    virtual void OnApplicationPause(bool paused) = 0;

    /// Rewarded, with the placement the network reports.
    engine::Event<std::string> onRewardedVideoAdRewarded;
    engine::Event<AdError> onRewardedVideoAdShowFailed;
    engine::Event<> onRewardedVideoAdClosed;
    engine::Event<> onRewardedVideoAdEnded;

    /// The network of this run: our local one, in the mode the services settings name.
    static AdNetwork& Current();
};

}  // namespace game
