// The part of a frame that changed. When everything but some meshes is as the last drawn frame
// had it (a turning instrument on a still screen), only the pixels those meshes covered then and
// cover now can differ: the frame is drawn anew in that box alone, every pass scissored to it,
// and the rest of the last frame is kept in the framebuffers, which hold it from frame to frame.
// The UI over the box is drawn again inside it, so the picture is the one a full draw gives.
#include "render/renderer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/rendering.h"

namespace survexa::render {

namespace {

// How far from a pixel the edge smoothing reads the view to write it: a step across, and along
// the edge its walk (one pixel, then steps that add up to 21, then two more past the end).
constexpr int kSmoothReach = 26;

struct Bounds {
    GLint x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    void add(const Renderer::PixelBox& b) {
        if (b.w <= 0 || b.h <= 0) return;
        x0 = std::min(x0, b.x);
        y0 = std::min(y0, b.y);
        x1 = std::max(x1, b.x + b.w);
        y1 = std::max(y1, b.y + b.h);
    }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    // Widened by `margin` on every side and clipped to `clip`.
    Renderer::PixelBox box(GLint margin, const Renderer::PixelBox& clip) const {
        GLint left = std::max(clip.x, x0 - margin), bottom = std::max(clip.y, y0 - margin);
        GLint right = std::min(clip.x + clip.w, x1 + margin), top = std::min(clip.y + clip.h, y1 + margin);
        return {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
    }
};

}  // namespace

bool Renderer::growByBounds(const GpuMesh& gpu, const Mat4& mvp, PixelBox own, float& x0, float& y0, float& x1,
                            float& y1) {
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 p((corner & 1) ? gpu.high.x : gpu.low.x, (corner & 2) ? gpu.high.y : gpu.low.y,
               (corner & 4) ? gpu.high.z : gpu.low.z);
        Vec4 clip = mvp * Vec4(p, 1.0f);
        if (clip.w <= 1e-6f) return false;
        float sx = own.x + (clip.x / clip.w * 0.5f + 0.5f) * own.w;
        float sy = own.y + (clip.y / clip.w * 0.5f + 0.5f) * own.h;
        x0 = std::min(x0, sx);
        y0 = std::min(y0, sy);
        x1 = std::max(x1, sx);
        y1 = std::max(y1, sy);
    }
    return true;
}

void Renderer::boxMeshes(Vec2 screen) {
    const size_t meshes = m_renderers.size();
    m_meshBoxes.assign(m_cameras.size() * meshes, PixelBox{});
    for (size_t c = 0; c < m_cameras.size(); ++c) {
        const Camera& camera = *m_cameras[c];
        const PixelBox own = cameraBox(camera, screen);
        if (own.w <= 0 || own.h <= 0) continue;
        Vec4 rect = camera.pixelRect(screen);
        Mat4 viewProjection = camera.projectionMatrix(rect.z / std::max(rect.w, 1.0f)) * camera.viewMatrix();
        for (size_t i = 0; i < meshes; ++i) {
            MeshRenderer* r = m_renderers[i];
            if (!camera.draws(r->object().layer)) continue;
            const GpuMesh& gpu = gpuMesh(r->mesh);
            if (gpu.count == 0) continue;
            PixelBox& box = m_meshBoxes[c * meshes + i];
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            if (!growByBounds(gpu, viewProjection * r->object().transform.worldMatrix(), own, x0, y0, x1, y1)) {
                box = own;  // it may cover any pixel of its camera
                continue;
            }
            // A pixel of margin for the rounding of the projected corners.
            Bounds b;
            b.add({static_cast<GLint>(std::floor(x0)), static_cast<GLint>(std::floor(y0)),
                   static_cast<GLsizei>(std::ceil(x1) - std::floor(x0)),
                   static_cast<GLsizei>(std::ceil(y1) - std::floor(y0))});
            if (!b.empty()) box = b.box(1, own);
        }
    }
}

bool Renderer::findDamage() {
    const PixelBox whole{0, 0, m_frame.width, m_frame.height};
    // The records other than the meshes' own hold the meshes' count, so equal ones have the
    // same meshes in the same order (each with a box per camera).
    const bool onlyMeshes = m_changesOnly && !m_redrawUnchanged && m_record == m_lastDrawn &&
                            m_meshBoxes.size() == m_lastMeshBoxes.size();
    if (!onlyMeshes) {
        m_viewDamage = m_outputDamage = whole;
        return true;
    }
    const size_t meshes = m_renderers.size();
    Bounds changed;
    for (size_t i = 0; i < meshes; ++i) {
        if (m_meshRecords[i] == m_lastMeshRecords[i]) continue;
        for (size_t c = 0; c < m_cameras.size(); ++c) {
            changed.add(m_meshBoxes[c * meshes + i]);
            changed.add(m_lastMeshBoxes[c * meshes + i]);
        }
    }
    if (changed.empty()) return false;  // what changed is drawn by no camera
    m_viewDamage = changed.box(0, whole);
    m_outputDamage = changed.box(m_wantedSamples > 0 ? 0 : kSmoothReach, whole);
    return true;
}

void Renderer::scissorTo(PixelBox box, const PixelBox& damage) {
    GLint left = std::max(box.x, damage.x), bottom = std::max(box.y, damage.y);
    GLint right = std::min(box.x + box.w, damage.x + damage.w), top = std::min(box.y + box.h, damage.y + damage.h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, std::max(0, right - left), std::max(0, top - bottom));
}

}  // namespace survexa::render
