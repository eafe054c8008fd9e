#pragma once
#include <glm/glm.hpp>

namespace engine {

/// A half line from `origin` along `direction` (unit length).
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    /// `dir` need not be unit length; a zero direction stays zero and hits nothing.
    Ray(const glm::vec3& o, const glm::vec3& dir)
        : origin(o), direction(glm::dot(dir, dir) > 0.0f ? glm::normalize(dir) : glm::vec3(0.0f)) {}
    /// The point `distance` units along the ray.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
