/*
 * Turns raises on the hub's channels into a channel name and a JSON payload for one sink. Listen
 * puts the same generic listener on each channel it visits, and the types of the raised arguments
 * pick the Payload overload. Forget takes those listeners off again.
 */
#include "game/tools/GameEventsRecorder.h"

#include "game/gameplay/Candy.h"

namespace game {

namespace {

nlohmann::json Payload(int v) {
    return v;
}
nlohmann::json Payload(float v) {
    return v;
}
nlohmann::json Payload(int kind, float fill) {
    return nlohmann::json::array({kind, fill});
}
// The keys "id" and "candy" are absent when the candy is null; "jar" is there either way.
nlohmann::json Payload(Candy* candy, int jar) {
    nlohmann::json j{{"jar", jar}};
    if (candy) {
        j["id"] = candy->id;
        j["candy"] = candy->title;
    }
    return j;
}
nlohmann::json Payload(ItemType type, int index) {
    return nlohmann::json::array({static_cast<int>(type), index});
}

}  // namespace

void GameEventsRecorder::Listen(GameEvents& hub, Sink sink) {
    // Without this, a second call on the same hub could deliver a raise twice.
    Forget();
    hub_ = &hub;
    sink_ = std::move(sink);
    ForEachChannel(hub, [this](const char* name, auto& channel) {
        const std::string channelName = name;
        channel.AddListener(this, [this, channelName](auto... args) {
            if (sink_) sink_(channelName, Payload(args...));
        });
    });
}

void GameEventsRecorder::Forget() {
    // The stored pointer is followed only while that hub is still the live instance, as it could
    // dangle otherwise.
    if (!hub_ || !GameEvents::HasInstance() || GameEvents::Instance() != hub_) return;
    ForEachChannel(*hub_, [this](const char*, auto& channel) { channel.RemoveListener(this); });
    hub_ = nullptr;
}

}  // namespace game
