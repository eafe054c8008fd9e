#pragma once
#include <string>

#include "game/core/SingletonComponent.h"

namespace game {

/// The music player.
class Bgm : public SingletonComponent<Bgm> {
public:
    /// Starts a clip by resource name, bringing the player up if needed.
    static void Play(const std::string& clip);
    static void Stop();
    /// The clip playing, empty when none.
    const std::string& current() const { return current_; }

private:
    std::string current_;
};

}  // namespace game
