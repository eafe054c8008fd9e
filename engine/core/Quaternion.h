#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// Rotations on glm::quat in our left-handed convention (+x right, +y up,
/// +z forward). Angles are in degrees. Component-wise this is the usual quaternion algebra:
/// a positive turn about +y takes +z towards +x, about +x takes +y towards +z.
struct Quaternion {
    static glm::quat identity() { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }
    /// Rotation by z degrees about z, then x about x, then y about y (q = qy * qx * qz).
    static glm::quat Euler(glm::vec3 degrees);
    static glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }
    /// Euler angles (degrees, each in [0, 360)) such that Euler(EulerAngles(q)) equals q.
    static glm::vec3 EulerAngles(const glm::quat& q);
    /// Rotation of `degrees` about `axis` (normalised here; a zero axis gives identity).
    static glm::quat AngleAxis(float degrees, glm::vec3 axis);
    /// Rotation taking +z to `forward` and +y as close to `up` as possible; identity for a zero forward.
    static glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0.0f, 1.0f, 0.0f));
    /// Spherical interpolation along the shortest arc, t clamped to [0, 1].
    static glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
    static glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
    /// Normalised linear interpolation along the shortest arc, t clamped to [0, 1].
    static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
    /// Angle in degrees between two rotations, in [0, 180].
    static float Angle(const glm::quat& a, const glm::quat& b);
    /// `from` turned towards `to` by at most `maxDegrees`.
    static glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
    /// Shortest rotation taking direction `from` to direction `to`.
    static glm::quat FromToRotation(glm::vec3 from, glm::vec3 to);
    static glm::quat Inverse(const glm::quat& q);
    static glm::quat Normalize(const glm::quat& q);
    static float Dot(const glm::quat& a, const glm::quat& b);
};

}  // namespace engine
