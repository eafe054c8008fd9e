#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

/// F9 saves a screenshot as "screenshot{N}.png" in the data folder's recordings, N the first
/// number not taken yet.
class TakeScreenshot : public engine::Component {
public:
    /// Size multiplier of the capture.
    int quality = 1;
    /// The last number tried.
    int screenshotCount = 0;
    /// Where the pictures go; empty for "<data folder>/recordings".
    std::string folder;

    void Update() override;
    /// The folder the pictures go to.
    std::string Folder() const;

private:
    engine::Routine CaptureCo(std::string path);
};

}  // namespace game
