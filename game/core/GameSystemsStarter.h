#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

/// Brings the services up in their fixed order when a scene starts.
class GameSystemsStarter : public engine::Component {
public:
    /// Music to start; empty warms the music player up without a clip.
    std::string music;

    void Start() override;
};

}  // namespace game
