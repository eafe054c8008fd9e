#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/services/sdk/AdNetwork.h"

namespace game {

/// An ad network that runs on this machine: its rewarded video is a card of our own shown over
/// the game. The mode decides what a request meets: "fill" (a video is always ready),
/// "nofill" (never one), "fail" (ready, but it fails to show) or "slow" (ready kSlowFillSeconds
/// of real time after start-up and after each video).
class LocalAdNetwork : public AdNetwork, public engine::FrameHooks {
public:
    static constexpr float kSlowFillSeconds = 3.0f;
    static constexpr const char* kPlacement = "DefaultRewardedVideo";
    static constexpr int kNoFillCode = 509;
    static constexpr int kShowFailCode = 520;
    static constexpr int kBusyCode = 1022;

    /// Seconds of real time the video plays before it can be closed.
    float videoSeconds = 5.0f;

    explicit LocalAdNetwork(std::string mode);
    ~LocalAdNetwork() override;

    void Init(const std::string& appKey, const std::vector<std::string>& adUnits) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool paused) override;

    /// Delivers the notifications whose cause lies in an earlier frame.
    void EndFrame() override;

    /// Called by the video card: the video played to its end.
    void VideoCompleted();
    /// Called by the video card: the player closed it.
    void VideoClosed();

    const std::string& mode() const { return mode_; }
    bool initialized() const { return initialized_; }
    bool showing() const { return static_cast<bool>(card_); }
    bool paused() const { return paused_; }
    /// The card on screen, or nullptr.
    engine::GameObject* card() const;

private:
    enum class Note { Rewarded, ShowFailed, Closed, Ended };
    struct Pending {
        int causeFrame;
        Note note;
        AdError error;
    };
    void Post(Note note, AdError error = {});
    void Load();

    std::string mode_;
    bool initialized_ = false;
    bool paused_ = false;
    bool loading_ = false;
    float readyAt_ = 0;  // unscaled time at which the loading video is ready
    std::vector<Pending> pending_;
    engine::Ref<engine::GameObject> card_;
};

}  // namespace game
