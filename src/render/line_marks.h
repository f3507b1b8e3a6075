#pragma once
// The geometry that tells whether a mesh's edges can be marked along its lines: whether the near
// or the far plane cuts the mesh inside the view (the cut would be an edge no side of a triangle
// makes), and how much the highlights of a lit face can change from one pixel to the next.
#include <vector>

#include "platform/math.h"

namespace survexa::render {

// Whether the box from `low` to `high`, taken into the camera's view space by `modelView`, meets
// the rectangle of the view at depth `z` (negative: in front of the eye) with half sizes `half`.
// A hair of margin makes a touch count as meeting.
bool boxMeetsViewRect(const Mat4& modelView, Vec3 low, Vec3 high, float z, Vec2 half);

// The most the brightness of a lit face, of one of the world normals `normals`, can change from
// one pixel to the next, seen by a camera whose view turns `anglePerPixel` radians from one
// pixel to the next: only the highlights change across a flat face (the direction to the eye
// moves), by at most shininess x strength x the angle over the light's share on the face. It
// follows the mesh shader's lights. `forward` (the camera's direction of view, in the world) and
// `halfDiagonal` (the angle from it to the view's corners) bound how near the direction to the
// eye comes to the opposite of a light. Infinite where that bound and a face's share of a light
// are both near nothing.
float highlightStep(const std::vector<Vec3>& normals, float specular, float shininess, float anglePerPixel,
                    Vec3 forward, float halfDiagonal);

}  // namespace survexa::render
