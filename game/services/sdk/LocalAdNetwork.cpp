/*
 * Plays the part of an ad network locally, with a card in place of a rewarded video. Init starts a
 * load, ShowRewardedVideo uses it up by creating the card, and the card reports back through
 * VideoCompleted and VideoClosed, which starts the next load. Outcomes do not reach listeners at
 * once: Post queues them and EndFrame delivers them in a later frame.
 */
#include "game/services/sdk/LocalAdNetwork.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/ServicesConfig.h"
#include "game/services/sdk/AdVideoCard.h"

namespace game {

namespace {
struct NetworkSlot {
    std::unique_ptr<AdNetwork> network;
};
}  // namespace

AdNetwork& AdNetwork::Current() {
    auto& slot = engine::Engine::Current().Get<NetworkSlot>();
    if (!slot.network) slot.network = std::make_unique<LocalAdNetwork>(ServicesConfig::Current().ads);
    return *slot.network;
}

LocalAdNetwork::LocalAdNetwork(std::string mode) : mode_(std::move(mode)) {
    engine::Engine::Current().AddHooks(this);
}

LocalAdNetwork::~LocalAdNetwork() {
    // The engine may already be gone when the network is destroyed.
    if (engine::Engine::Exists()) engine::Engine::Current().RemoveHooks(this);
}

void LocalAdNetwork::Init(const std::string& appKey, const std::vector<std::string>& adUnits) {
    // The key stays with the SDK: it is a secret of the build, never logged.
    (void)appKey;
    initialized_ = true;
    // Without the rewarded unit nothing is loaded, so no video becomes available.
    for (const auto& unit : adUnits)
        if (unit == REWARDED_VIDEO) Load();
    engine::Log::Info("Local ad network: started in mode {0}", mode_);
}

void LocalAdNetwork::Load() {
    loading_ = true;
    // In "slow" mode a load at second 10 is ready at 13; in other modes it is ready at once.
    readyAt_ = engine::Time::unscaledTime() + (mode_ == "slow" ? kSlowFillSeconds : 0.0f);
}

bool LocalAdNetwork::IsRewardedVideoAvailable() {
    if (!initialized_ || showing() || mode_ == "nofill") return false;
    return loading_ && engine::Time::unscaledTime() >= readyAt_;
}

void LocalAdNetwork::ShowRewardedVideo() {
    // Tested first because availability is also false while a card shows, which would give the
    // no-fill code instead.
    if (showing()) return Post(Note::ShowFailed, {"A video is already showing", kBusyCode});
    if (!IsRewardedVideoAvailable()) return Post(Note::ShowFailed, {"No ads to show", kNoFillCode});
    loading_ = false;
    if (mode_ == "fail") {
        Load();  // the next request finds a video again, and fails again
        return Post(Note::ShowFailed, {"The video could not be played", kShowFailCode});
    }
    card_ = AdVideoCard::Create(this)->gameObject();
}

void LocalAdNetwork::OnApplicationPause(bool paused) {
    paused_ = paused;
}

engine::GameObject* LocalAdNetwork::card() const {
    return card_.get();
}

void LocalAdNetwork::VideoCompleted() {
    // The order a real network reports a watched video in: ended, then rewarded.
    Post(Note::Ended);
    Post(Note::Rewarded);
}

void LocalAdNetwork::VideoClosed() {
    if (auto* go = card_.get()) engine::Destroy(go);
    // From here showing() is false, so the load below can be offered again.
    card_.reset();
    Post(Note::Closed);
    Load();
}

void LocalAdNetwork::Post(Note note, AdError error) {
    pending_.push_back({engine::Time::frameCount(), note, std::move(error)});
}

void LocalAdNetwork::EndFrame() {
    if (pending_.empty()) return;
    const int frame = engine::Time::frameCount();
    std::vector<Pending> due;
    // Due notes leave the queue before any listener runs, so a listener can post new ones during
    // delivery. A note posted in frame 100 stays through that frame's end and goes out in 101.
    std::erase_if(pending_, [&](Pending& p) {
        if (p.causeFrame >= frame) return false;
        due.push_back(std::move(p));
        return true;
    });
    for (auto& p : due) {
        switch (p.note) {
            case Note::Rewarded:
                onRewardedVideoAdRewarded.Invoke(kPlacement);
                break;
            case Note::ShowFailed:
                onRewardedVideoAdShowFailed.Invoke(p.error);
                break;
            case Note::Closed:
                onRewardedVideoAdClosed.Invoke();
                break;
            case Note::Ended:
                onRewardedVideoAdEnded.Invoke();
                break;
        }
    }
}

}  // namespace game
