/*
 * Generates the simple shapes that the models are put together from. Cylinder, cone, sphere and
 * knob pass a profile to lathe, which sweeps it round the y axis; box and quad are laid out face
 * by face, and the torus computes its own points. The shapes are centred on the origin, so callers
 * place them by their middle. Faces do not share vertices, which allows hard edges between them.
 * The functions turned and joined make new meshes out of finished ones and leave their inputs
 * unchanged.
 */
#include "scenes/meshes.h"

#include <algorithm>
#include <cmath>

namespace survexa::meshes {
namespace {

constexpr float kPi = 3.14159265358979f;

// The corners must run counterclockwise as seen from the side the normal points to, since the
// triangles a-b-c and a-c-d take their winding from that order. The normal is stored as given and
// is not checked against the corners.
void addQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    auto base = static_cast<uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(normal);
    }
    m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A surface of revolution about y from a profile of (radius, y) points.
std::shared_ptr<Mesh> lathe(const std::vector<Vec2>& profile, int segments, bool capBottom, bool capTop,
                            float (*radiusScale)(float angle) = nullptr) {
    auto m = std::make_shared<Mesh>();
    // A profile of n points gives n - 1 bands, listed from the bottom up. Writing the test as i +
    // 1 < size keeps an empty profile from wrapping the unsigned size below zero, though the caps
    // still need at least one point.
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        Vec2 p0 = profile[i], p1 = profile[i + 1];
        for (int s = 0; s < segments; ++s) {
            // The last segment ends at the full angle 2 * kPi and so closes the ring with vertices
            // of its own. A capped cylinder of 64 segments has 64 * 4 vertices round the side and
            // 2 * 64 * 3 in the caps, 640 in all.
            float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
            float k0 = radiusScale ? radiusScale(a0) : 1.0f, k1 = radiusScale ? radiusScale(a1) : 1.0f;
            Vec3 v00(std::cos(a0) * p0.x * k0, p0.y, std::sin(a0) * p0.x * k0);
            Vec3 v01(std::cos(a1) * p0.x * k1, p0.y, std::sin(a1) * p0.x * k1);
            Vec3 v10(std::cos(a0) * p1.x * k0, p1.y, std::sin(a0) * p1.x * k0);
            Vec3 v11(std::cos(a1) * p1.x * k1, p1.y, std::sin(a1) * p1.x * k1);
            Vec3 n = glm::normalize(glm::cross(v10 - v00, v01 - v00));
            if (glm::any(glm::isnan(n))) n = Vec3(0, p1.y > p0.y ? 1 : -1, 0);
            addQuad(*m, v00, v10, v11, v01, -n);
        }
    }
    auto cap = [&](Vec2 p, bool top) {
        for (int s = 0; s < segments; ++s) {
            float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
            auto base = static_cast<uint32_t>(m->positions.size());
            Vec3 n(0, top ? 1 : -1, 0);
            m->positions.insert(m->positions.end(), {Vec3(0, p.y, 0), Vec3(std::cos(a0) * p.x, p.y, std::sin(a0) * p.x),
                                                     Vec3(std::cos(a1) * p.x, p.y, std::sin(a1) * p.x)});
            m->normals.insert(m->normals.end(), {n, n, n});
            m->uvs.insert(m->uvs.end(), {{0.5f, 0.5f}, {0, 0}, {1, 0}});
            // Seen from above, growing angles run clockwise, because sine goes to z. The top
            // therefore swaps its last two corners to face up, while the bottom keeps them in
            // order to face down.
            if (top) m->indices.insert(m->indices.end(), {base, base + 2, base + 1});
            else m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
        }
    };
    if (capBottom) cap(profile.front(), false);
    if (capTop) cap(profile.back(), true);
    return m;
}

}  // namespace

// Six quads with 24 vertices in all: corners are repeated per face so that each face keeps its own
// flat normal.
std::shared_ptr<Mesh> box(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    m->name = "box";
    Vec3 h = size * 0.5f;
    addQuad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
    addQuad(*m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
    addQuad(*m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
    addQuad(*m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
    addQuad(*m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
    addQuad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
    return m;
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int segments) {
    auto m = lathe({{radius, -height / 2}, {radius, height / 2}}, segments, true, true);
    m->name = "cylinder";
    return m;
}

std::shared_ptr<Mesh> cone(float radiusBottom, float radiusTop, float height, int segments) {
    // With a top radius of 0 the sides already meet in a point, and a cap there would only add
    // triangles without area.
    auto m = lathe({{radiusBottom, -height / 2}, {radiusTop, height / 2}}, segments, true, radiusTop > 0);
    m->name = "cone";
    return m;
}

std::shared_ptr<Mesh> sphere(float radius, int rings, int segments, int fromRing) {
    std::vector<Vec2> profile;
    // The angle climbs from -90 to 90 degrees, and fromRing leaves out the rings below it: with 8
    // rings, starting at 4 gives the upper half. The clamp keeps at least one band, and needs
    // rings to be 1 or more.
    for (int r = std::clamp(fromRing, 0, rings - 1); r <= rings; ++r) {
        float a = -kPi / 2 + kPi * r / rings;
        // The tiny addition keeps the rings at the poles from shrinking to a single point, where
        // the band's edge would have no length to derive a normal from.
        profile.push_back({std::cos(a) * radius + 1e-5f, std::sin(a) * radius});
    }
    auto m = lathe(profile, segments, false, false);
    // Smooth normals: from the centre.
    for (size_t i = 0; i < m->positions.size(); ++i) m->normals[i] = glm::normalize(m->positions[i]);
    m->name = "sphere";
    return m;
}

std::shared_ptr<Mesh> torus(float radius, float tube, int segments, int sides) {
    auto m = std::make_shared<Mesh>();
    m->name = "torus";
    for (int s = 0; s < segments; ++s)
        for (int t = 0; t < sides; ++t) {
            // The angle a goes round the ring and b round the tube. The unit normal is returned
            // through n and also serves as the step from the tube's centre to its surface, so
            // neighbouring faces agree on normals and the shading is smooth.
            auto point = [&](int si, int ti, Vec3& n) {
                float a = 2 * kPi * si / segments, b = 2 * kPi * ti / sides;
                Vec3 centre(std::cos(a) * radius, 0, std::sin(a) * radius);
                n = Vec3(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
                return centre + n * tube;
            };
            Vec3 n0, n1, n2, n3;
            Vec3 p0 = point(s, t, n0), p1 = point(s + 1, t, n1), p2 = point(s + 1, t + 1, n2), p3 = point(s, t + 1, n3);
            auto base = static_cast<uint32_t>(m->positions.size());
            m->positions.insert(m->positions.end(), {p0, p1, p2, p3});
            m->normals.insert(m->normals.end(), {n0, n1, n2, n3});
            m->uvs.insert(m->uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
            m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    return m;
}

std::shared_ptr<Mesh> quad(Vec2 size) {
    auto m = std::make_shared<Mesh>();
    m->name = "quad";
    Vec2 h = size * 0.5f;
    addQuad(*m, {-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}, {0, 0, 1});
    return m;
}

std::shared_ptr<Mesh> knob(float radius, float height, int ridges) {
    static int ridgeCount = 18;
    // The lathe takes a plain function pointer, which a capturing lambda cannot convert to, so the
    // ridge count reaches the callback through this static. It is read only while the lathe runs,
    // so knobs made earlier keep their shape.
    ridgeCount = ridges;
    // Four segments per ridge sample the cosine at crest, middle, trough and middle, giving
    // factors 1.06, 1, 0.94 and 1. A radius of 0.02 thus swings between 0.0212 and 0.0188.
    auto m = lathe({{radius, -height / 2}, {radius, height / 2}}, ridges * 4, true, true,
                   [](float a) { return 1.0f + 0.06f * std::cos(a * ridgeCount); });
    m->name = "knob";
    return m;
}

}  // namespace survexa::meshes

namespace survexa::meshes {
// Works on a copy, so a mesh in use elsewhere is not disturbed. A pure rotation keeps normals at
// unit length and the winding valid, so the indices need no change.
std::shared_ptr<Mesh> turned(const std::shared_ptr<Mesh>& mesh, const Quat& rotation) {
    auto m = std::make_shared<Mesh>(*mesh);
    for (auto& p : m->positions) p = rotation * p;
    for (auto& n : m->normals) n = rotation * n;
    return m;
}

std::shared_ptr<Mesh> joined(std::initializer_list<std::pair<std::shared_ptr<Mesh>, Vec3>> pieces) {
    auto m = std::make_shared<Mesh>();
    for (const auto& [piece, offset] : pieces) {
        // Taken before this piece's vertices are added, because its indices count from its own
        // first vertex. For three boxes the bases are 0, 24 and 48. The offset moves positions
        // only; normals do not change under a shift.
        const auto base = static_cast<uint32_t>(m->positions.size());
        for (const Vec3& p : piece->positions) m->positions.push_back(p + offset);
        m->normals.insert(m->normals.end(), piece->normals.begin(), piece->normals.end());
        m->uvs.insert(m->uvs.end(), piece->uvs.begin(), piece->uvs.end());
        for (uint32_t i : piece->indices) m->indices.push_back(base + i);
    }
    return m;
}
}  // namespace survexa::meshes
