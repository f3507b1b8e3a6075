#pragma once
// What the renderer draws, as data: meshes, materials, renderers, cameras, and colliders that
// receive taps on 3D objects. No GL here; src/render turns these into draw calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/math.h"
#include "platform/object.h"

namespace survexa {

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;  // triangle list
    // Bumped whenever the data changes, so the renderer knows to upload again.
    uint32_t version = 1;
};

// Shading models the renderer offers.
enum class Shading { Lit, Unlit };

struct Material {
    std::string name;
    Color color = kWhite;     // the property "_Color"
    Color emission = kClear;  // added light (glow)
    float shininess = 32.0f;
    float specular = 0.3f;
    Shading shading = Shading::Lit;
    std::string texture;  // picture name, empty for none

    // Named colour properties; "_Color" is the main colour.
    Color getColor(const std::string& property) const;
    void setColor(const std::string& property, const Color& value);
    bool transparent() const { return color.a < 1.0f; }
};

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    Material* material = nullptr;
    bool castShadows = true;
};

enum class ClearFlags { Color, DepthOnly, Nothing };

class Camera : public Component {
public:
    float depth = 0.0f;                     // draw order: lower first
    Vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // normalised x, y, width, height (y up)
    float fieldOfView = 60.0f;              // vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 500.0f;
    Color clearColor{0.53f, 0.71f, 0.88f, 1.0f};
    ClearFlags clearFlags = ClearFlags::Color;
    uint32_t cullingMask = 0xffffffffu;  // layers drawn

    bool draws(int layer) const { return (cullingMask >> layer) & 1u; }
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // Pixel rectangle of the viewport on a screen of that size.
    Vec4 pixelRect(Vec2 screen) const;
    // Screen pixel (origin bottom-left) of a world point, or nothing when behind the camera.
    std::optional<Vec2> worldToScreen(const Vec3& world, Vec2 screen) const;
    // A ray through a screen pixel: origin and direction in world space.
    void screenRay(Vec2 pixel, Vec2 screen, Vec3& origin, Vec3& direction) const;
};

// A box in the object's local space that receives taps on the 3D object.
class Collider : public Component {
public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    std::vector<std::function<void()>> onTap;

    // Distance along the ray to the box, if hit.
    std::optional<float> intersect(const Vec3& origin, const Vec3& direction) const;
};

}  // namespace survexa
