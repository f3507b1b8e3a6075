// The frame's record: everything the frame about to be drawn hands the GPU, compared with the
// record of the last drawn frame to tell a frame that need not be drawn again.
#include "render/renderer.h"

#include <algorithm>

#include "platform/rendering.h"

namespace survexa::render {

// What the frame about to be drawn hands the GPU: the size, the cameras with what they see, the
// shown UI and the caption, then each mesh in a record of its own (so that a frame where only
// some meshes changed can tell which). The meshes are uploaded here if they changed, so that the
// record names each by its upload.
void Renderer::recordFrame(Vec2 screen, std::optional<size_t> cover) {
    FrameRecord& r = m_record;
    r.clear();
    r.put(m_frame.width);
    r.put(m_frame.height);
    r.put(cover.has_value());
    auto putMatrix = [&](const Mat4& m) { r.putFloats(&m[0][0], 16); };
    auto putColor = [&](const Color& c) { r.putFloats(&c.r, 4); };
    for (const Camera* camera : m_cameras) {
        Vec4 rect = camera->pixelRect(screen);
        r.putFloats(&rect.x, 4);
        r.put(camera->clearFlags);
        putColor(camera->clearColor);
        r.put(camera->cullingMask);
        putMatrix(camera->viewMatrix());
        putMatrix(camera->projectionMatrix(rect.z / std::max(rect.w, 1.0f)));
        Vec3 eye = camera->object().transform.worldPosition();
        r.putFloats(&eye.x, 3);
    }
    r.put(m_renderers.size());
    // Grown only when a frame shows more meshes than any before: a steady frame allocates nothing.
    if (m_meshRecords.size() < m_renderers.size()) m_meshRecords.resize(m_renderers.size());
    for (size_t index = 0; index < m_renderers.size(); ++index) {
        MeshRenderer* renderer = m_renderers[index];
        FrameRecord& mesh = m_meshRecords[index];
        mesh.clear();
        const GpuMesh& gpu = gpuMesh(renderer->mesh);
        mesh.put(gpu.serial);
        mesh.put(gpu.version);
        mesh.put(renderer->object().layer);
        const Mat4 model = renderer->object().transform.worldMatrix();
        mesh.putFloats(&model[0][0], 16);
        const Material& m = *renderer->material;
        mesh.putFloats(&m.color.r, 4);
        mesh.putFloats(&m.emission.r, 4);
        mesh.put(m.specular);
        mesh.put(m.shininess);
        mesh.put(m.shading);
        mesh.putText(m.texture);
    }
    const size_t firstShown = cover.value_or(0);
    for (size_t i = firstShown; i < m_uiDraws.size(); ++i) {
        const UiDraw& d = m_uiDraws[i];
        r.put(d.mode);
        r.put(d.shape);
        r.put(d.textured);
        r.putFloats(&d.halfSize.x, 2);
        r.put(d.radius);
        r.put(d.ringInner);
        r.put(d.textureSerial);
        r.put(d.count);
    }
    if (firstShown < m_uiDraws.size()) {
        size_t from = static_cast<size_t>(m_uiDraws[firstShown].first) * kUiFloats;
        r.putFloats(m_uiVertices.data() + from, m_uiVertices.size() - from);
    }
    r.putText(m_caption);
}

}  // namespace survexa::render
