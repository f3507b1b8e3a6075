#include "render/line_marks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace survexa::render {
namespace {

// The mesh shader's key and fill lights and the brightness of their colours.
const Vec3 kKey = glm::normalize(Vec3(-0.48f, 0.77f, -0.42f));
const Vec3 kFill = glm::normalize(Vec3(0.62f, 0.31f, 0.72f));
constexpr float kKeyBrightness = 0.299f * 1.0f + 0.587f * 0.96f + 0.114f * 0.90f;
constexpr float kFillBrightness = 0.299f * 0.50f + 0.587f * 0.56f + 0.114f * 0.68f;
constexpr float kFillHighlight = 0.3f;
// Below this share of a light the bound is not worth having.
constexpr float kLeastShare = 0.02f;

}  // namespace

bool boxMeetsViewRect(const Mat4& modelView, Vec3 low, Vec3 high, float z, Vec2 half) {
    const Vec3 centre = Vec3(modelView * Vec4((low + high) * 0.5f, 1.0f));
    const Vec3 extent = (high - low) * 0.5f;
    const glm::mat3 linear(modelView);
    const Vec3 axes[3] = {linear[0] * extent.x, linear[1] * extent.y, linear[2] * extent.z};
    const Vec3 rectAxes[2] = {Vec3(half.x, 0, 0), Vec3(0, half.y, 0)};
    const Vec3 offset = centre - Vec3(0, 0, z);
    const float margin = 1e-4f * (glm::length(extent) + glm::length(half)) + 1e-6f;
    // Separated when some axis has the two apart: the box's face normals, the rectangle's, and
    // the crossings of the box's edges with the rectangle's.
    auto apart = [&](Vec3 axis) {
        const float length = glm::length(axis);
        if (length < 1e-12f) return false;
        axis /= length;
        float reach = 0;
        for (const Vec3& a : axes) reach += std::abs(glm::dot(a, axis));
        for (const Vec3& a : rectAxes) reach += std::abs(glm::dot(a, axis));
        return std::abs(glm::dot(offset, axis)) > reach + margin;
    };
    const Vec3 directions[3] = {linear[0], linear[1], linear[2]};
    if (apart(Vec3(0, 0, 1))) return false;
    for (int i = 0; i < 3; ++i)
        if (apart(glm::cross(directions[i], directions[(i + 1) % 3]))) return false;
    for (const Vec3& d : directions)
        if (apart(glm::cross(d, Vec3(1, 0, 0))) || apart(glm::cross(d, Vec3(0, 1, 0)))) return false;
    return true;
}

float highlightStep(const std::vector<Vec3>& normals, float specular, float shininess, float anglePerPixel,
                    Vec3 forward, float halfDiagonal) {
    if (specular == 0.0f) return 0.0f;
    const float power = std::max(shininess, 1.0f) * std::abs(specular) * anglePerPixel;
    // The direction to the eye is the opposite of a direction of view, within `halfDiagonal`
    // of `forward`: |light + eye| is at least the chord of the angle the light keeps from them.
    auto floorFor = [&](Vec3 light) {
        const float apart = std::acos(std::clamp(glm::dot(light, glm::normalize(forward)), -1.0f, 1.0f));
        return 2.0f * std::sin(std::max(0.0f, apart - halfDiagonal) / 2.0f);
    };
    const float keyFloor = floorFor(kKey), fillFloor = floorFor(kFill);
    float most = 0;
    for (Vec3 normal : normals) {
        // The shader turns the normal towards the eye: either side may be seen.
        for (float side : {1.0f, -1.0f}) {
            const Vec3 n = normal * side;
            const float key = glm::dot(n, kKey), fill = glm::dot(n, kFill);
            float step = 0;
            // The halfway vector turns by at most the eye's turn over |light + eye|, which is at
            // least the light's share on the face (the eye being in front of it) and the floor.
            auto over = [](float share, float floor) {
                const float d = std::max(share, floor);
                return d < kLeastShare ? std::numeric_limits<float>::infinity() : 1.0f / d;
            };
            if (key > 0) step += kKeyBrightness * power * over(key, keyFloor);
            if (fill > 0) step += kFillBrightness * kFillHighlight * power * over(fill, fillFloor);
            most = std::max(most, step);
        }
    }
    return most;
}

}  // namespace survexa::render
