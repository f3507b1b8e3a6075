#pragma once
// Vectors, quaternions and the helpers every behaviour uses. Angles are in degrees at the
// engine's surface; GLM works in radians underneath.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace survexa {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Local axes of an object: x right, y up, z forward.
inline constexpr Vec3 kAxisX{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kAxisY{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kAxisZ{0.0f, 0.0f, 1.0f};

// A rotation of `degrees` about `axis` (positive is counter-clockwise looking down the axis).
inline Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// A rotation from Euler angles in degrees, applied z, then x, then y.
inline Quat euler(float x, float y, float z) {
    return angleAxis(y, kAxisY) * angleAxis(x, kAxisX) * angleAxis(z, kAxisZ);
}

// Spherical interpolation from a to b at t in 0..1 (t is clamped).
inline Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, glm::clamp(t, 0.0f, 1.0f)); }

}  // namespace survexa
