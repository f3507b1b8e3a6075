#pragma once
// Procedural meshes for the scenes' models. All are centred on the origin.
#include <initializer_list>
#include <memory>
#include <utility>

#include "platform/rendering.h"

namespace survexa::meshes {

std::shared_ptr<Mesh> box(Vec3 size);
// Axis along y.
std::shared_ptr<Mesh> cylinder(float radius, float height, int segments = 32);
std::shared_ptr<Mesh> cone(float radiusBottom, float radiusTop, float height, int segments = 32);
// `fromRing` leaves out the bands below that ring (counted from the bottom pole), leaving the
// sphere open there: for a body whose lower part is always hidden (in the ground).
std::shared_ptr<Mesh> sphere(float radius, int rings = 16, int segments = 32, int fromRing = 0);
// A ring in the x-z plane.
std::shared_ptr<Mesh> torus(float radius, float tube, int segments = 32, int sides = 12);
// A flat quad in the x-y plane facing +z.
std::shared_ptr<Mesh> quad(Vec2 size);
// A knurled knob: a cylinder with ridges, axis along y.
std::shared_ptr<Mesh> knob(float radius, float height, int ridges = 18);

}  // namespace survexa::meshes

namespace survexa::meshes {
// The mesh turned by a rotation (positions and normals), for parts whose turning axis is fixed.
std::shared_ptr<Mesh> turned(const std::shared_ptr<Mesh>& mesh, const Quat& rotation);
// One mesh of several, each moved by its offset (for a part that must take one material whole).
std::shared_ptr<Mesh> joined(std::initializer_list<std::pair<std::shared_ptr<Mesh>, Vec3>> pieces);
// Axis of a y-axis mesh moved onto x or z.
inline Quat kYToX() { return angleAxis(-90.0f, kAxisZ); }
inline Quat kYToZ() { return angleAxis(90.0f, kAxisX); }
}  // namespace survexa::meshes
