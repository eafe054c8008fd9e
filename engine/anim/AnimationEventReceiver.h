#pragma once
#include <string>

namespace engine {

/// Components that want animation events implement this; the animator calls it on every
/// such component of its object with the event's function name.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& function) = 0;
};

}  // namespace engine
