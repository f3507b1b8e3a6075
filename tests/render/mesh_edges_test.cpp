// Where a mesh of flat colours can make an edge, and when its edge marks can follow its lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "platform/rendering.h"
#include "render/line_marks.h"
#include "render/mesh_edges.h"
#include "scenes/meshes.h"

namespace survexa::testing {
namespace {

using render::findMeshEdges;
using render::MeshEdges;

// A box's sides as the eye sees them: those beside a face it faces, and for a mesh of one colour
// only those on the outline (between a face it faces and one it does not). The faces' diagonals
// lie inside flat parts and are never among them.
TEST(MeshEdges, ABoxShowsTheSidesOfTheFacesItTurnsToTheEye) {
    auto box = meshes::box({1, 2, 3});
    const MeshEdges edges = findMeshEdges(*box);
    EXPECT_EQ(edges.lines.size(), 24u) << "twelve sides";
    EXPECT_TRUE(edges.flatFaces);
    EXPECT_TRUE(edges.convex);
    EXPECT_EQ(edges.faceNormals.size(), 6u);
    struct Case {
        Vec3 eye;
        bool oneColour;
        size_t lines, points;
    };
    const Case cases[] = {
        {{0, 0, 5}, true, 4, 4},                            // one face: its border
        {{0, 0, 5}, false, 4, 4}, {{3, 4, 5}, true, 6, 6},  // three faces: the outline around them
        {{3, 4, 5}, false, 9, 7},                           // and the sides between them
        {{0, 0, 0}, true, 0, 0},                            // from inside: no face shows
    };
    std::vector<uint32_t> indices;
    std::vector<unsigned char> facing, ends;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.eye.x << " " << c.eye.y << " " << c.eye.z << " " << c.oneColour);
        const size_t lines = render::sidesInView(edges, c.eye, c.oneColour, indices, facing, ends);
        EXPECT_EQ(lines, c.lines * 2);
        EXPECT_EQ(indices.size() - lines, c.points);
        const std::set<uint32_t> ends(indices.begin() + static_cast<long>(lines), indices.end());
        EXPECT_EQ(ends.size(), c.points) << "each end once";
        for (uint32_t i : indices) EXPECT_LT(i, box->positions.size());
    }
}

TEST(MeshEdges, CurvedMeshesAreNotFlatAndBodiesApartAreNotConvex) {
    const MeshEdges sphere = findMeshEdges(*meshes::sphere(1.0f, 8, 12));
    EXPECT_FALSE(sphere.flatFaces);
    EXPECT_FALSE(sphere.convex);
    const MeshEdges two = findMeshEdges(
        *meshes::joined({{meshes::box({1, 1, 1}), Vec3(0)}, {meshes::box({1, 1, 1}), Vec3(3, 0, 0)}}));
    EXPECT_TRUE(two.flatFaces);
    EXPECT_FALSE(two.convex);
    EXPECT_EQ(two.lines.size(), 48u);
}

// A sphere left open below a ring keeps the whole sphere's bands above it, corner for corner (a
// body whose lower part the ground hides is drawn as the whole one is), and its open rim is a side
// of one triangle each, which can make an edge.
TEST(MeshEdges, ASphereOpenBelowARingKeepsTheWholeSpheresBandsAboveIt) {
    auto corners = [](const Mesh& m) {
        std::vector<Vec3> out;
        for (uint32_t i : render::drawnTriangles(m)) out.push_back(m.positions[i]);
        return out;
    };
    const auto whole = corners(*meshes::sphere(1.0f, 8, 12));
    const auto open = meshes::sphere(1.0f, 8, 12, 3);
    const auto kept = corners(*open);
    ASSERT_EQ(kept.size(), whole.size() * 5 / 8);
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), whole.end() - static_cast<long>(kept.size())));
    float lowest = 1;
    for (Vec3 p : kept) lowest = std::min(lowest, p.y);
    EXPECT_NEAR(lowest, -std::sin(3.14159265f / 8), 1e-5f);
    const MeshEdges edges = findMeshEdges(*open);
    std::vector<uint32_t> indices;
    std::vector<unsigned char> facing, ends;
    const size_t lines = render::sidesInView(edges, {5, -1, 0}, true, indices, facing, ends);
    size_t rim = 0;
    for (size_t k = 0; k < lines; k += 2)
        rim += std::abs(open->positions[indices[k]].y - lowest) < 1e-5f &&
               std::abs(open->positions[indices[k + 1]].y - lowest) < 1e-5f;
    EXPECT_GT(rim, 0u) << "the rim facing the eye is an outline";
}

// The near plane's rectangle of a view (at depth -0.1, half sizes 0.06 by 0.1) meets a box only
// where the box reaches into it.
TEST(LineMarks, TheNearPlaneMeetsABoxOnlyWhereItReachesIntoTheView) {
    struct Case {
        const char* what;
        Vec3 centre;
        float size;
        float turn;  // degrees about y
        bool meets;
    };
    const Case cases[] = {
        {"far in front", {0, 0, -5}, 1, 0, false},
        {"across it, in the middle", {0, 0, -0.1f}, 0.05f, 0, true},
        {"across the plane beside the view", {2, 0, -0.1f}, 0.5f, 0, false},
        {"a turned corner reaching in", {0.32f, 0, -0.1f}, 0.4f, 45, true},
        {"the same corner short of it", {0.36f, 0, -0.1f}, 0.4f, 45, false},
        {"behind the eye", {0, 0, 1}, 0.5f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Mat4 modelView = glm::translate(Mat4(1.0f), c.centre) *
                               glm::mat4_cast(glm::angleAxis(glm::radians(c.turn), Vec3(0, 1, 0)));
        const Vec3 half(c.size / 2);
        EXPECT_EQ(render::boxMeetsViewRect(modelView, -half, half, -0.1f, {0.06f, 0.1f}), c.meets);
    }
}

// A lit face counts as flat when its highlights change far less than the edge test's threshold
// from one pixel to the next: a dull ground seen across a view of 960 pixels, not a shiny part,
// and never a face that takes a light at a grazing angle while the eye looks towards the light.
TEST(LineMarks, HighlightsCountAsFlatOnlyWhenTheyBarelyChangeFromPixelToPixel) {
    const float angle = 2 * std::tan(glm::radians(30.0f)) / 960;
    const Vec3 forward(0, -0.3f, -1);
    const float halfDiagonal = 0.6f;
    const std::vector<Vec3> ground{{0, 1, 0}};
    EXPECT_EQ(render::highlightStep(ground, 0.0f, 4, angle, forward, halfDiagonal), 0.0f) << "no highlights";
    EXPECT_LT(render::highlightStep(ground, 0.05f, 4, angle, forward, halfDiagonal), 0.001f);
    EXPECT_GT(render::highlightStep(ground, 0.8f, 64, angle, forward, halfDiagonal), 0.01f);
    // The key light's direction as the mesh shader has it, and a face that barely takes it.
    const Vec3 key = glm::normalize(Vec3(-0.48f, 0.77f, -0.42f));
    const Vec3 across = glm::normalize(glm::cross(key, Vec3(0, 0, 1)));
    const std::vector<Vec3> grazing{glm::normalize(across + 0.01f * key)};
    EXPECT_TRUE(std::isinf(render::highlightStep(grazing, 0.05f, 4, angle, key, halfDiagonal)));
}

}  // namespace
}  // namespace survexa::testing
