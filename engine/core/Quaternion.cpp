/*
 * Builds rotations from Euler angles, an axis or directions, reads Euler angles back, and
 * interpolates between rotations. The functions keep no state, and angles in degrees turn into
 * radians only where trigonometry needs them. Slerp and RotateTowards only work out a fraction and
 * leave the blending to SlerpUnclamped, while LookRotation falls back on FromToRotation when `up`
 * gives no usable side axis. Directions or axes shorter than 1e-12 yield identity, which avoids a
 * division by zero.
 */
#include "engine/core/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/Mathf.h"

namespace engine {
namespace {

/// Degrees wrapped into [0, 360).
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative such as -1e-9 plus 360 rounds to exactly 360 in float, so it is folded to 0
    // here.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

glm::vec3 AnyPerpendicular(glm::vec3 v) {
    // For a unit v the chosen axis is never close to parallel, so the cross product stays well
    // above zero length and can be normalised.
    glm::vec3 axis = std::fabs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, axis));
}

}  // namespace

glm::quat Quaternion::Euler(glm::vec3 degrees) {
    const glm::quat qx = glm::angleAxis(degrees.x * Mathf::Deg2Rad, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(degrees.y * Mathf::Deg2Rad, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(degrees.z * Mathf::Deg2Rad, glm::vec3(0, 0, 1));
    // EulerAngles inverts exactly this product, so the order must change in both places or
    // neither.
    return qy * qx * qz;
}

glm::vec3 Quaternion::EulerAngles(const glm::quat& q) {
    // Rows and columns of M = Ry * Rx * Rz, in double so angles near the poles stay exact.
    const glm::dquat d = glm::normalize(glm::dquat(q.w, q.x, q.y, q.z));
    const double w = d.w, x = d.x, y = d.y, z = d.z;
    // Rounding can push the sine just past 1, where asin would return NaN. Since asin covers only
    // -90 to 90, Euler(100, 0, 0) reads back as about (80, 180, 180), the same rotation.
    const double sx = std::clamp(2.0 * (w * x - y * z), -1.0, 1.0);  // -M12
    const double ax = std::asin(sx);
    double ay, az;
    if (std::fabs(sx) < 1.0 - 1e-12) {
        ay = std::atan2(2.0 * (x * z + w * y), 1.0 - 2.0 * (x * x + y * y));  // M02, M22
        az = std::atan2(2.0 * (x * y + w * z), 1.0 - 2.0 * (x * x + z * z));  // M10, M11
    } else {
        // Gimbal lock: only y +- z is determined; put it all in y.
        az = 0.0;
        // For example, Euler(90, 30, 10) reads back as (90, 20, 0).
        ay = std::atan2(-2.0 * (x * z - w * y), 1.0 - 2.0 * (y * y + z * z));  // -M20, M00
    }
    constexpr double kToDeg = 57.295779513082320876798;
    return glm::vec3(Wrap360(static_cast<float>(ax * kToDeg)), Wrap360(static_cast<float>(ay * kToDeg)),
                     Wrap360(static_cast<float>(az * kToDeg)));
}

glm::quat Quaternion::AngleAxis(float degrees, glm::vec3 axis) {
    const float len = glm::length(axis);
    if (len < 1e-12f) return identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / len);
}

glm::quat Quaternion::LookRotation(glm::vec3 forward, glm::vec3 up) {
    const float flen = glm::length(forward);
    if (flen < 1e-12f) return identity();
    const glm::vec3 z = forward / flen;
    glm::vec3 x = glm::cross(up, z);
    const float xlen = glm::length(x);
    // `up` is zero or parallel to forward, so roll is undefined and the shortest turn from +z is
    // used.
    if (xlen < 1e-6f) return FromToRotation(glm::vec3(0, 0, 1), z);
    x /= xlen;
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat Quaternion::SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat end = b;
    float cosTheta = glm::dot(a, b);
    // q and -q are the same rotation; flipping one end takes the shorter way round.
    if (cosTheta < 0.0f) {
        end = -b;
        cosTheta = -cosTheta;
    }
    // Near-equal ends make sin(angle) tiny and the division below inaccurate, so blend linearly
    // and renormalise.
    if (cosTheta > 0.9995f) {
        return glm::normalize(glm::quat(glm::mix(a.w, end.w, t), glm::mix(a.x, end.x, t),
                                        glm::mix(a.y, end.y, t), glm::mix(a.z, end.z, t)));
    }
    const float angle = std::acos(cosTheta);
    const float s = std::sin(angle);
    const float wa = std::sin((1.0f - t) * angle) / s;
    const float wb = std::sin(t * angle) / s;
    return glm::normalize(a * wa + end * wb);
}

glm::quat Quaternion::Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

glm::quat Quaternion::Lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Mathf::Clamp01(t);
    const glm::quat end = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + end * t);
}

float Quaternion::Angle(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // acos is coarse near 1, so rotations less than about 0.16 degrees apart count as equal.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

glm::quat Quaternion::RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Also keeps the division below from seeing zero. With 90 degrees to go and a limit of 30, t
    // is 1/3.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::quat Quaternion::FromToRotation(glm::vec3 from, glm::vec3 to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-12f || lt < 1e-12f) return identity();
    const glm::vec3 a = from / lf, b = to / lt;
    const float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-7f) return identity();
    // Opposite directions have a zero cross product, so any perpendicular axis serves for the half
    // turn.
    if (d <= -1.0f + 1e-6f) return glm::angleAxis(Mathf::PI, AnyPerpendicular(a));
    const glm::vec3 c = glm::cross(a, b);
    // (1 + cos, sin * axis) points along the half-angle quaternion, so normalising replaces
    // trigonometry: at 90 degrees, (1, axis) becomes (0.707, 0.707 * axis).
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat Quaternion::Inverse(const glm::quat& q) {
    return glm::inverse(q);
}
glm::quat Quaternion::Normalize(const glm::quat& q) {
    return glm::normalize(q);
}
float Quaternion::Dot(const glm::quat& a, const glm::quat& b) {
    return glm::dot(a, b);
}

}  // namespace engine
