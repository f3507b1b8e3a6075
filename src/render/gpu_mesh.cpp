/*
 * Copies a mesh into GL buffers as one interleaved vertex buffer with an index buffer, and lets a
 * second vertex array draw edges from the same vertices. The version set by follow decides both
 * when to upload again and when the cached edges are stale, so follow runs before edges. The GL
 * calls, the destructor's included, need the context current.
 */
#include "render/gpu_mesh.h"

#include <vector>

#include "platform/rendering.h"

namespace survexa::render {

GpuMesh::GpuMesh(const std::shared_ptr<Mesh>& mesh, uint64_t serial) : source(mesh), serial(serial) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
}

GpuMesh::~GpuMesh() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    if (edgeVao) glDeleteVertexArrays(1, &edgeVao);
    if (edgeIbo) glDeleteBuffers(1, &edgeIbo);
}

void GpuMesh::follow(const Mesh& mesh) {
    if (version == mesh.version) return;
    version = mesh.version;
    size_t n = mesh.positions.size();
    std::vector<float> data;
    data.reserve(n * 8);
    // Starting from the first position keeps the origin out of the box unless the mesh reaches it;
    // an empty mesh gets a zero box.
    low = high = n > 0 ? mesh.positions[0] : Vec3(0);
    for (size_t i = 0; i < n; ++i) {
        Vec3 p = mesh.positions[i];
        low = glm::min(low, p);
        high = glm::max(high, p);
        // Missing normals or uvs get defaults, so each vertex still fills 8 floats and the stride
        // holds.
        Vec3 normal = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
        data.insert(data.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z, uv.x, uv.y});
    }
    const std::vector<uint32_t> indices = drawnTriangles(mesh);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    // A vertex takes 32 bytes: position at 0, normal at 12, uv at 24.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    count = static_cast<GLsizei>(indices.size());
}

const MeshEdges& GpuMesh::edges(const Mesh& mesh) {
    if (m_edgesVersion == version) return m_edges;
    m_edgesVersion = version;
    m_edges = findMeshEdges(mesh);
    return m_edges;
}

void GpuMesh::uploadEdgeIndices(const uint32_t* indices, size_t count) {
    // Set up once: follow refills vbo under the same name, so these attributes stay valid.
    if (!edgeVao) {
        glGenVertexArrays(1, &edgeVao);
        glGenBuffers(1, &edgeIbo);
        glBindVertexArray(edgeVao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, edgeIbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(0));
    } else {
        glBindVertexArray(edgeVao);
    }
    // Fills edgeIbo, which binding edgeVao has made current.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(uint32_t)), indices, GL_STREAM_DRAW);
    glBindVertexArray(0);
}

}  // namespace survexa::render
