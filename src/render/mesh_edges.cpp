/*
 * Reduces a mesh to the sides of its triangles where its colour can change, then picks the ones
 * that matter from a given eye. findMeshEdges merges vertices into corners, works out a plane for
 * each triangle, sorts the sides so that the triangles sharing one come together, and drops sides
 * inside flat parts; flat faces and convexity are judged last, from the same planes. sidesInView
 * needs only that result and the eye, not the mesh. Triangle numbers follow drawnTriangles
 * throughout, so `planes` and `sideTriangles` match the list it returns and would not match a list
 * grouped in another way.
 */
#include "render/mesh_edges.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/rendering.h"

namespace survexa::render {
namespace {

// Past these, a mesh is not looked at for flat faces or convexity (the marking then runs over
// all it covers, as for any other mesh).
constexpr size_t kMostFaceNormals = 128;
// Counts triangles times corners: a box of 12 triangles and 8 corners takes 96 of these tests.
constexpr size_t kMostConvexityTests = size_t{1} << 20;

struct PositionKey {
    uint32_t x, y, z;
    bool operator==(const PositionKey&) const = default;
};

struct PositionHash {
    size_t operator()(const PositionKey& k) const {
        return (size_t{k.x} * 0x9E3779B1u) ^ (size_t{k.y} * 0x85EBCA77u) ^ (size_t{k.z} * 0xC2B2AE3Du);
    }
};

// The bits are compared, not the values within a tolerance, so two positions a rounding apart stay
// two corners.
PositionKey keyOf(Vec3 p) {
    PositionKey k{};
    std::memcpy(&k.x, &p.x, 4);
    std::memcpy(&k.y, &p.y, 4);
    std::memcpy(&k.z, &p.z, 4);
    return k;
}

// For unit vectors this allows an angle of about 0.0014 radians; opposite directions do not pass.
bool sameDirection(Vec3 a, Vec3 b) { return glm::dot(a, b) > 1.0f - 1e-6f; }

}  // namespace

std::vector<uint32_t> drawnTriangles(const Mesh& mesh) {
    const size_t n = mesh.positions.size();
    std::vector<uint32_t> indices = mesh.indices;
    if (indices.empty())
        for (uint32_t i = 0; i < n; ++i) indices.push_back(i);
    // Indices past the vertices would read outside the buffer.
    std::erase_if(indices, [n](uint32_t i) { return i >= n; });
    // An unfinished last triangle is dropped: 7 indices keep 6.
    indices.resize(indices.size() / 3 * 3);
    return indices;
}

MeshEdges findMeshEdges(const Mesh& mesh) {
    MeshEdges out;
    const std::vector<uint32_t> triangles = drawnTriangles(mesh);
    const std::vector<Vec3>& positions = mesh.positions;
    // A vertex without a normal gets straight up, so a mesh with no normals counts as flat, with
    // one shared normal.
    auto normalAt = [&](uint32_t i) { return i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0); };

    // Vertices at one position are one corner: a box's faces each have their own vertices.
    std::unordered_map<PositionKey, uint32_t, PositionHash> corners;
    std::vector<uint32_t> cornerOf(positions.size());
    std::vector<uint32_t> cornerVertices;
    for (uint32_t i = 0; i < positions.size(); ++i) {
        // The first vertex met at a position stands for the corner, so a corner number is still a
        // valid index into the positions. A box of 24 vertices comes down to 8 corners.
        auto [at, added] = corners.try_emplace(keyOf(positions[i]), i);
        cornerOf[i] = at->second;
        if (added) cornerVertices.push_back(i);
    }
    Vec3 low = positions.empty() ? Vec3(0) : positions[0], high = low;
    for (Vec3 p : positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Tolerances grow with the box's diagonal, so scaling a mesh does not change the outcome: a
    // diagonal of 10 gives a plane tolerance of 0.0001. The floor keeps them above zero for a mesh
    // that is a single point.
    const float size = std::max(glm::length(high - low), 1e-6f);
    const float planeTolerance = size * 1e-5f;

    // Each triangle's plane and its one normal (or none).
    const size_t count = triangles.size() / 3;
    out.planes.assign(count, Vec4(0));
    auto planeNormal = [&](size_t t) { return Vec3(out.planes[t]); };
    std::vector<Vec3> shading(count, Vec3(0));
    std::vector<bool> flat(count, false);
    std::vector<bool> solid(count, false);  // of some area, and so drawn
    out.flatFaces = true;
    for (size_t t = 0; t < count; ++t) {
        const uint32_t a = triangles[3 * t], b = triangles[3 * t + 1], c = triangles[3 * t + 2];
        Vec3 cross = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        float area = glm::length(cross);
        solid[t] = cornerOf[a] != cornerOf[b] && cornerOf[b] != cornerOf[c] && cornerOf[a] != cornerOf[c] &&
                   area > size * size * 1e-12f;
        // The plane stays zero, which sidesInView reads as a triangle that never faces the eye;
        // going on would divide by an area that may be zero.
        if (!solid[t]) continue;
        const Vec3 n = cross / area;
        // With this offset, dot(n, p) + w is zero on the plane and positive on the side the normal
        // points to.
        out.planes[t] = Vec4(n, -glm::dot(n, positions[a]));
        Vec3 na = normalAt(a), nb = normalAt(b), nc = normalAt(c);
        flat[t] = glm::length(na - nb) < 1e-6f && glm::length(na - nc) < 1e-6f && glm::length(na) > 1e-6f;
        if (flat[t]) shading[t] = glm::normalize(na);
        out.flatFaces = out.flatFaces && flat[t];
    }

    // The sides of the triangles, each with the triangles it bounds and the way they run it.
    std::vector<std::pair<uint64_t, uint32_t>> sides;
    sides.reserve(triangles.size());
    for (size_t t = 0; t < count; ++t) {
        if (!solid[t]) continue;
        for (int k = 0; k < 3; ++k) {
            uint32_t p = cornerOf[triangles[3 * t + k]], q = cornerOf[triangles[3 * t + (k + 1) % 3]];
            const uint32_t reversed = p > q ? 1 : 0;
            if (reversed) std::swap(p, q);
            // The smaller corner goes first in the key, so neighbours that run a side in opposite
            // ways still share it. Triangle 5 running from corner 7 to corner 2 is stored under
            // (2, 7) as 5 * 2 + 1 = 11.
            sides.emplace_back((uint64_t{p} << 32) | q, static_cast<uint32_t>(t) * 2 + reversed);
        }
    }
    std::sort(sides.begin(), sides.end());
    for (size_t first = 0; first < sides.size();) {
        size_t last = first;
        while (last < sides.size() && sides[last].first == sides[first].first) ++last;
        const uint32_t p = static_cast<uint32_t>(sides[first].first >> 32);
        const uint32_t q = static_cast<uint32_t>(sides[first].first & 0xffffffffu);
        // A side inside a flat part: its triangles lie in one plane with one normal, on both sides.
        const size_t t0 = sides[first].second / 2;
        // The triangles on the side are compared with the first one, t0; a single mismatch keeps
        // the side.
        bool inside = flat[t0];
        bool left = false, right = false;
        for (size_t s = first; s < last && inside; ++s) {
            const size_t t = sides[s].second / 2;
            const Vec3 n0 = planeNormal(t0);
            inside = flat[t] && glm::length(shading[t] - shading[t0]) < 1e-6f &&
                     std::abs(glm::dot(planeNormal(t), n0)) > 1.0f - 1e-6f &&
                     std::abs(glm::dot(n0, positions[triangles[3 * t]] - positions[p])) < planeTolerance;
            for (int k = 0; k < 3 && inside; ++k) {
                const uint32_t v = triangles[3 * t + k];
                const Vec3 r = positions[v];
                // The sign tells which side of the line p to q the vertex lies on, and the line's
                // own ends give about zero. The value is a length squared, hence the tolerance
                // times size. A quad's diagonal finds vertices both left and right and is dropped;
                // its outer sides find them on one side only and stay.
                float side = glm::dot(glm::cross(positions[q] - positions[p], r - positions[p]), planeNormal(t0));
                if (side > planeTolerance * size) left = true;
                if (side < -planeTolerance * size) right = true;
            }
        }
        if (!(inside && left && right)) {
            out.lines.insert(out.lines.end(), {p, q});
            out.sideStart.push_back(static_cast<uint32_t>(out.sideTriangles.size()));
            for (size_t s = first; s < last; ++s) out.sideTriangles.push_back(sides[s].second);
        }
        first = last;
    }
    // The closing entry lets the last side end at sideStart[k + 1] like the others; it is there
    // even when no side was kept.
    out.sideStart.push_back(static_cast<uint32_t>(out.sideTriangles.size()));

    if (!out.flatFaces || count == 0) return out;
    // Stops as soon as one normal too many is found, which the check after the loop then
    // recognises.
    for (size_t t = 0; t < count && out.faceNormals.size() <= kMostFaceNormals; ++t) {
        if (!solid[t]) continue;
        const bool known = std::any_of(out.faceNormals.begin(), out.faceNormals.end(),
                                       [&](Vec3 n) { return glm::length(n - shading[t]) < 1e-6f; });
        if (!known) out.faceNormals.push_back(shading[t]);
    }
    if (out.faceNormals.size() > kMostFaceNormals) {
        out.faceNormals.clear();
        return out;
    }
    // Convex: every corner lies on the inner side of every triangle's plane. Then the triangles
    // of one plane facing one way must also share a normal.
    if (count * cornerVertices.size() > kMostConvexityTests) return out;
    bool convex = true;
    for (size_t t = 0; t < count && convex; ++t) {
        if (!solid[t]) continue;
        const Vec3 origin = positions[triangles[3 * t]];
        int outward = 0;  // the side of the plane the corners lie on
        // The corners may lie on either side of the plane as long as they agree, so the winding
        // does not matter here. For a box's face, four corners are within the tolerance and four
        // lie on one side. A wholly flat mesh has none off the plane and passes.
        for (uint32_t v : cornerVertices) {
            float d = glm::dot(planeNormal(t), positions[v] - origin);
            if (std::abs(d) <= planeTolerance) continue;
            const int side = d > 0 ? 1 : -1;
            if (outward == 0) outward = side;
            if (side != outward) {
                convex = false;
                break;
            }
        }
        for (size_t u = 0; u < t && convex; ++u)
            if (solid[u] && sameDirection(planeNormal(u), planeNormal(t)) &&
                std::abs(glm::dot(planeNormal(t), positions[triangles[3 * u]] - origin)) <= planeTolerance &&
                glm::length(shading[u] - shading[t]) >= 1e-6f)
                convex = false;
    }
    out.convex = convex;
    return out;
}

size_t sidesInView(const MeshEdges& edges, Vec3 eye, bool oneColour, std::vector<uint32_t>& indices,
                   std::vector<unsigned char>& facing, std::vector<unsigned char>& ends) {
    indices.clear();
    // 1: seen edge on or facing, 2: surely facing.
    facing.assign(edges.planes.size(), 0);
    float reach = 0;
    for (const Vec4& plane : edges.planes) reach = std::max(reach, std::abs(plane.w));
    // Rounding in the plane test grows with the numbers in it, so the band for edge on does too:
    // offsets up to 1 and an eye 10 away give about 0.000011.
    const float tolerance = 1e-6f * (reach + glm::length(eye)) + 1e-9f;
    for (size_t t = 0; t < edges.planes.size(); ++t) {
        const Vec4& plane = edges.planes[t];
        if (plane.x == 0 && plane.y == 0 && plane.z == 0) continue;
        const float d = glm::dot(Vec3(plane), eye) + plane.w;
        facing[t] = d > tolerance ? 2 : d > -tolerance ? 1 : 0;
    }
    for (size_t k = 0; k + 1 < edges.sideStart.size(); ++k) {
        bool seen = false, forward = false, backward = false;
        for (uint32_t s = edges.sideStart[k]; s < edges.sideStart[k + 1]; ++s) {
            const uint32_t t = edges.sideTriangles[s] / 2;
            seen = seen || facing[t] >= 1;
            // Two surely facing triangles that run the side in opposite ways lie on either side of
            // it on the screen. Two that run it the same way set one flag only, so the side is
            // kept.
            if (facing[t] == 2) ((edges.sideTriangles[s] & 1) ? backward : forward) = true;
        }
        if (!seen || (oneColour && forward && backward)) continue;
        indices.push_back(edges.lines[2 * k]);
        indices.push_back(edges.lines[2 * k + 1]);
    }
    const size_t lines = indices.size();
    uint32_t most = 0;
    for (size_t i = 0; i < lines; ++i) most = std::max(most, indices[i]);
    ends.assign(lines > 0 ? most + 1 : 0, 0);
    // Only the sides' part is walked while the ends are added behind it, each vertex once: sides 0
    // 1 and 1 2 give 0 1 1 2, then 0 1 2, and 4 is returned.
    for (size_t i = 0; i < lines; ++i) {
        if (ends[indices[i]]) continue;
        ends[indices[i]] = 1;
        indices.push_back(indices[i]);
    }
    return lines;
}

}  // namespace survexa::render
