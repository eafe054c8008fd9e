#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <random>

namespace engine {

/// The shared random generator of the current Engine (a std::mt19937, seeded from
/// EngineOptions::seed). Draws are computed from the raw 32-bit outputs by our own code,
/// not by std distributions, so a seed gives the same sequence with every standard library.
class Random {
public:
    /// Reseeds the shared generator.
    static void InitState(std::uint32_t seed);
    /// Uniform integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    /// Uniform float in [min, max], both ends included (either order of the bounds).
    static float Range(float min, float max);
    /// Uniform float in [0, 1], both ends included.
    static float value();
    /// Uniform point inside the ball of radius 1.
    static glm::vec3 insideUnitSphere();
    /// Uniform point on the sphere of radius 1.
    static glm::vec3 onUnitSphere();
    /// Uniform point inside the disc of radius 1.
    static glm::vec2 insideUnitCircle();
    /// Uniformly distributed rotation.
    static glm::quat rotationUniform();
};

/// Engine service behind Random.
struct RandomState {
    std::mt19937 generator{5489u};
};

}  // namespace engine
