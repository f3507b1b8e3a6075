// The frame's record: everything the frame about to be drawn hands the GPU, compared with the
// record of the last drawn frame to tell a frame that need not be drawn again.
#include "render/renderer.h"

#include <algorithm>

#include "platform/rendering.h"

namespace survexa::render {

// What the frame about to be drawn hands the GPU: the size, the cameras with what they see, the
// shown UI and the caption. The meshes are uploaded here if they changed, so that the record
// names each by its upload.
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
    for (MeshRenderer* renderer : m_renderers) {
        const GpuMesh& gpu = gpuMesh(renderer->mesh);
        r.put(gpu.serial);
        r.put(gpu.version);
        r.put(renderer->object().layer);
        putMatrix(renderer->object().transform.worldMatrix());
        const Material& m = *renderer->material;
        putColor(m.color);
        putColor(m.emission);
        r.put(m.specular);
        r.put(m.shininess);
        r.put(m.shading);
        r.putText(m.texture);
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
