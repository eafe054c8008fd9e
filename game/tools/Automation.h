#pragma once
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class AutoPlayer;
class ScriptDriver;

/// The tools that run the game from outside: the autoplay bot, the script driver and the
/// event log. They live on one object that survives scene loads.
class Automation {
public:
    struct Options {
        bool autoplay = false;
        int levels = 1;
        std::string report;
        std::string script;
        std::string eventsOut;
        /// Level positions the bot plays one by one, outside the progression (-1: none).
        int rangeFrom = -1, rangeTo = -1;
    };
    /// Sets up what the options ask for; false with a message when a file cannot be used.
    bool Start(const Options& options, std::string* error);
    /// Writes what is still pending (the bot's report).
    void Stop();
    /// Non-zero after a failed script step.
    int exitCode() const;

private:
    engine::Ref<engine::GameObject> host_;
    engine::Ref<AutoPlayer> player_;
    engine::Ref<ScriptDriver> driver_;
    std::shared_ptr<std::ofstream> events_;
    bool reported_ = false;
};

}  // namespace game
