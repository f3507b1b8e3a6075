#pragma once
// A mesh of a scene on the GPU: its vertices (position, normal, uv) and triangle indices, uploaded
// again when the mesh's version changes.
#include "render/gl.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "render/mesh_edges.h"

namespace survexa {
struct Mesh;
}

namespace survexa::render {

struct GpuMesh {
    // `serial` tells this upload from any other, also from one of an earlier mesh at the same address.
    GpuMesh(const std::shared_ptr<Mesh>& mesh, uint64_t serial);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Uploads the mesh if it changed since the last upload.
    void follow(const Mesh& mesh);
    // The mesh's edges (of the upload followed last), found when first asked for.
    const MeshEdges& edges(const Mesh& mesh);
    // Uploads the indices `edgeVao` draws the mesh's positions with (lines, then points).
    void uploadEdgeIndices(const uint32_t* indices, size_t count);

    std::weak_ptr<Mesh> source;
    uint64_t serial = 0;
    uint32_t version = 0;  // of the mesh uploaded; 0 before the first upload
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;     // indices to draw
    Vec3 low{0}, high{0};  // the box around the positions uploaded
    GLuint edgeVao = 0, edgeIbo = 0;

private:
    MeshEdges m_edges;
    uint32_t m_edgesVersion = 0;  // of the mesh the edges were found for; 0 before
};

}  // namespace survexa::render
