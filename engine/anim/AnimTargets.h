#pragma once
#include "engine/core/Color.h"

namespace engine {

/// Something whose opacity an animator can drive (a canvas group, a graphic).
/// The animator drives the one with the highest priority on an object.
class IAnimAlpha {
public:
    virtual ~IAnimAlpha() = default;
    virtual float animAlpha() const = 0;
    virtual void SetAnimAlpha(float alpha) = 0;
    virtual int animAlphaPriority() const { return 0; }
};

/// Something whose colour an animator can drive (a graphic, a 3D mesh colour).
class IAnimColor {
public:
    virtual ~IAnimColor() = default;
    virtual Color animColor() const = 0;
    virtual void SetAnimColor(const Color& color) = 0;
};

}  // namespace engine
