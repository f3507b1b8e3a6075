#pragma once
// What marking a single-sampled view's edges needs to know of a mesh's shape. A triangle of one
// colour shows that colour on every pixel it covers: the colour of the picture changes only along
// the lines its triangles' sides project to (or where meshes pass through each other, which the
// renderer handles itself). So the pixels beside those lines are the only ones where such a mesh
// can make an edge, and the marking can run along them instead of over all the mesh covers.
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace survexa {
struct Mesh;
}

namespace survexa::render {

struct MeshEdges {
    // Pairs of corner indices (a vertex index for each position): the sides of the triangles,
    // each once, but those inside a flat part (between triangles of one plane and one normal,
    // lying on either side of it), where the colour does not change.
    std::vector<uint32_t> lines;
    // The triangles beside each of those sides: for side k, `sideTriangles[sideStart[k]]` up to
    // `sideStart[k + 1]`, each as its index times two, plus one where it runs the side from its
    // second corner to its first.
    std::vector<uint32_t> sideStart, sideTriangles;
    // Each triangle's plane: its normal (by its winding) and offset, zero for a triangle of no area.
    std::vector<Vec4> planes;
    // Every triangle has one normal at its three corners (it is lit the same all over, but for
    // its highlights).
    bool flatFaces = false;
    // The distinct normals of the triangles when `flatFaces` (empty when there are more than 128).
    std::vector<Vec3> faceNormals;
    // The triangles bound one convex body, so that no two of them pass through each other, and
    // the triangles of one plane facing one way share a normal.
    bool convex = false;
};

// The triangles a mesh draws, as the renderer uploads them: its indices (or its vertices in
// order when it has none), without indices past its vertices, three to a triangle.
std::vector<uint32_t> drawnTriangles(const Mesh& mesh);

MeshEdges findMeshEdges(const Mesh& mesh);

// The sides of `edges` along which the mesh can make an edge seen from `eye` (in the mesh's own
// space), as pairs of vertex indices into `indices`, then their ends, one index each, after them;
// returns how many indices the sides take. A side with no triangle facing the eye beside it
// shows nothing; for a mesh of one colour (`oneColour`), neither does one between two triangles
// facing the eye, which lie on either side of it on the screen. A triangle seen edge on counts
// as facing for the first and as not facing for the second. `facing` and `ends` are scratch.
size_t sidesInView(const MeshEdges& edges, Vec3 eye, bool oneColour, std::vector<uint32_t>& indices,
                   std::vector<unsigned char>& facing, std::vector<unsigned char>& ends);

}  // namespace survexa::render
