/*
 * Converts between world space and a camera's pixels, and tests rays against collider boxes.
 * worldToScreen and screenRay share pixelRect and the same view and projection matrices, so one
 * undoes the other. The ray from screenRay starts on the near plane with unit direction, in the
 * form Collider::intersect takes.
 */
#include "platform/rendering.h"

#include <algorithm>
#include <limits>

namespace survexa {

Color Material::getColor(const std::string& property) const {
    if (property == "_Color") return color;
    if (property == "_EmissionColor") return emission;
    // An unknown name reads as kClear, while setColor ignores it without a report.
    return kClear;
}

void Material::setColor(const std::string& property, const Color& value) {
    if (property == "_Color") color = value;
    else if (property == "_EmissionColor") emission = value;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = object().transform;
    // Scale is left out, so a scaled camera object does not distort the view.
    Mat4 world = glm::translate(Mat4(1.0f), t.worldPosition()) * glm::mat4_cast(t.worldRotation());
    return glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

Vec4 Camera::pixelRect(Vec2 screen) const {
    return {viewport.x * screen.x, viewport.y * screen.y, viewport.z * screen.x, viewport.w * screen.y};
}

std::optional<Vec2> Camera::worldToScreen(const Vec3& world, Vec2 screen) const {
    Vec4 rect = pixelRect(screen);
    // The floor of 1 keeps the aspect finite when the viewport has no height.
    Vec4 clip = projectionMatrix(rect.z / std::max(rect.w, 1.0f)) * viewMatrix() * Vec4(world, 1.0f);
    // At or behind the camera plane, the division below would fail or mirror the point.
    if (clip.w <= 0.0f) return std::nullopt;
    Vec3 ndc = Vec3(clip) / clip.w;
    return Vec2(rect.x + (ndc.x * 0.5f + 0.5f) * rect.z, rect.y + (ndc.y * 0.5f + 0.5f) * rect.w);
}

void Camera::screenRay(Vec2 pixel, Vec2 screen, Vec3& origin, Vec3& direction) const {
    Vec4 rect = pixelRect(screen);
    // With a rect of (400, 0, 400, 600), pixel (600, 300) gives (0, 0), the viewport's centre.
    Vec2 ndc{(pixel.x - rect.x) / rect.z * 2.0f - 1.0f, (pixel.y - rect.y) / rect.w * 2.0f - 1.0f};
    Mat4 inverse = glm::inverse(projectionMatrix(rect.z / std::max(rect.w, 1.0f)) * viewMatrix());
    Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    origin = Vec3(nearPoint) / nearPoint.w;
    direction = glm::normalize(Vec3(farPoint) / farPoint.w - origin);
}

std::optional<float> Collider::intersect(const Vec3& origin, const Vec3& direction) const {
    // Slab test in the object's local space.
    Mat4 toLocal = glm::inverse(object().transform.worldMatrix());
    Vec3 o = Vec3(toLocal * Vec4(origin, 1.0f));
    // The zero w keeps translation out of the direction.
    Vec3 d = Vec3(toLocal * Vec4(direction, 0.0f));
    Vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces, the ray misses unless it starts between them.
        if (std::abs(d[i]) < 1e-9f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
            continue;
        }
        // With o = -5, d = 1 and faces at -0.5 and 0.5, the ray enters at 4.5 and leaves at 5.5.
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    // The whole box lies behind the origin; an origin inside it gives distance 0.
    if (tmax < 0.0f) return std::nullopt;
    // Distance in world units along the world ray.
    Vec3 hitLocal = o + d * std::max(tmin, 0.0f);
    Vec3 hitWorld = Vec3(object().transform.worldMatrix() * Vec4(hitLocal, 1.0f));
    return glm::length(hitWorld - origin);
}

}  // namespace survexa
