#pragma once
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "game/core/SingletonComponent.h"
#include "game/services/sdk/AdNetwork.h"

namespace game {

/// The one front to the ad network for rewarded videos: shows a video when one is ready,
/// relays the network's outcome to the caller's callbacks and reports each outcome to
/// analytics with the placement.
class AdManager : public SingletonComponent<AdManager> {
public:
    // Placements; callers pass the value.
    static constexpr const char* RV_GAME_DOUBLE_COINS = "GAME_DOUBLE_COINS";
    static constexpr const char* RV_GAME_CLAIM_LID = "GAME_CLAIM_LID";
    static constexpr const char* RV_CHALLENGE_DOUBLE_COINS = "CHALLENGE_DOUBLE_COINS";
    static constexpr const char* RV_CHALLENGE_REPLAY = "CHALLENGE_REPLAY";
    static constexpr const char* RV_BONUS_DOUBLE_COINS = "BONUS_DOUBLE_COINS";
    static constexpr const char* RV_SHOP_GET_LID_COINS = "SHOP_GET_LID_COINS";
    static constexpr const char* RV_SHOP_GET_JAR_COINS = "SHOP_GET_JAR_COINS";
    static constexpr const char* RV_SHOP_GET_PODIUM_COINS = "SHOP_GET_PODIUM_COINS";
    static constexpr const char* RV_MYSTERY_BOX_BUY_KEYS = "MYSTERY_BOX_BUY_KEYS";

    /// The network's application key for the Android build. Scene data, filled from the
    /// services settings; never logged.
    std::string APP_KEY_ANDROID;
    /// The same for an iOS build; not read.
    std::string APP_KEY_iOS;

    /// Shows a rewarded video for placement `EventRewadredID`. Without a ready video
    /// `onNotRewarded` runs at once; else the outcome arrives later: `onRewarded` when the
    /// video was watched, and `onNotRewarded` on every close (also after a reward) or failure.
    /// Either callback may be empty.
    void ShowRewardedAd(std::function<void()> onRewarded, std::function<void()> onNotRewarded,
                        const std::string& EventRewadredID);
    /// The same with the outcome going to `owner`'s methods, and only while the owner lives
    /// (the video may end after its scene). Without an ad manager it is not rewarded, at once.
    template <class T>
    static void ShowRewardedAdTo(T* owner, void (T::*onRewarded)(), void (T::*onNotRewarded)(),
                                 const std::string& placement);

    // The network's notifications.
    void OnRVAdRewarded(std::string placement);
    void OnRVAdShowFailed(AdError error);
    void OnRVAdClosedEvent();
    void OnRVAdEnded();

    void OnApplicationPause(bool paused) override;

    /// Placement of the latest request.
    const std::string& eventRewardedID() const { return _eventRewadredID; }
    /// True once the handlers listen to the network (a second of real time after start).
    bool listening() const { return _listening; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine SubscribeCo();
    void Subscribe();
    void Unsubscribe();

    std::function<void()> _onRVRewarded;
    std::function<void()> _onRVNotRewarded;
    std::string _eventRewadredID;
    bool _listening = false;
};

template <class T>
void AdManager::ShowRewardedAdTo(T* owner, void (T::*onRewarded)(), void (T::*onNotRewarded)(),
                                 const std::string& placement) {
    AdManager* ads = Instance();
    if (!ads) {
        (owner->*onNotRewarded)();
        return;
    }
    engine::Ref<T> self(owner);
    auto to = [self](void (T::*method)()) {
        return [self, method] {
            if (T* live = self.get()) (live->*method)();
        };
    };
    ads->ShowRewardedAd(to(onRewarded), to(onNotRewarded), placement);
}

}  // namespace game
