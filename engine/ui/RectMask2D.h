#pragma once
#include "engine/core/Component.h"

namespace engine {

/// Clips the drawing and the pointer rays of everything below to this object's rectangle
/// (as its screen bounding box).
class RectMask2D : public Component {};

}  // namespace engine
