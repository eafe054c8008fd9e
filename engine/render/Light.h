#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

enum class LightShadows : int { None = 0, Hard = 1, Soft = 2 };

/// The scene's directional light: shines along its transform's forward (+z) axis and casts
/// one soft shadow from the renderers that cast shadows onto those that receive them.
class Light : public Component {
public:
    ~Light() override;
    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 0.85f;
    LightShadows shadows = LightShadows::Soft;
    /// How dark a full shadow is, 0..1.
    float shadowStrength = 0.55f;
    /// Side of the square shadow map in pixels.
    int shadowResolution = 1024;
    /// Bit i set: renderers on layer i cast shadows (things behind glass can be left out).
    int shadowCasterMask = ~0;

    /// The first enabled light, or nullptr.
    static Light* main();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
