// The 3D view: the visible cameras in depth order, each drawing the meshes of its layers, opaque
// ones nearest first and transparent ones farthest first; the meshes uploaded as they change.
#include "render/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/rendering.h"

namespace survexa::render {

GpuMesh& Renderer::gpuMesh(const std::shared_ptr<Mesh>& mesh) {
    auto& slot = m_meshes[mesh.get()];
    // A new mesh at the address of one that is gone starts afresh.
    if (slot && slot->source.expired()) slot.reset();
    if (!slot) slot = std::make_unique<GpuMesh>(mesh, ++m_meshSerial);
    slot->follow(*mesh);
    return *slot;
}

// The visible cameras in drawing order and the visible mesh renderers of both scenes.
void Renderer::gatherScene(Engine& engine) {
    auto gather = [&](const Scene* scene) {
        if (!scene) return;
        scene->visit([&](Object& o) {
            if (!o.visible()) return;
            if (auto* c = o.get<Camera>()) m_cameras.push_back(c);
            if (auto* r = o.get<MeshRenderer>(); r && r->mesh && r->material) m_renderers.push_back(r);
        });
    };
    gather(engine.scene());
    gather(&engine.persistentScene());
    std::stable_sort(m_cameras.begin(), m_cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
}

Renderer::PixelBox Renderer::cameraBox(const Camera& camera, Vec2 screen) {
    Vec4 rect = camera.pixelRect(screen);
    return PixelBox{static_cast<GLint>(std::lround(rect.x)), static_cast<GLint>(std::lround(rect.y)),
                    static_cast<GLsizei>(std::lround(rect.z)), static_cast<GLsizei>(std::lround(rect.w))};
}

// Each camera's rectangle, and what is left of it once the later cameras that clear a band of
// its full width at its top or bottom have drawn over it (the scene camera under the telescope
// view). Nothing is left when a later camera clears the whole rectangle: the camera is skipped.
void Renderer::placeCameras(Vec2 screen) {
    m_cameraParts.clear();
    for (const Camera* camera : m_cameras) {
        const PixelBox own = cameraBox(*camera, screen);
        m_cameraParts.push_back({own, own});
    }
    for (size_t index = 0; index < m_cameras.size(); ++index) {
        PixelBox& part = m_cameraParts[index].shown;
        for (size_t later = index + 1; later < m_cameras.size(); ++later) {
            if (m_cameras[later]->clearFlags != ClearFlags::Color) continue;
            const PixelBox over = m_cameraParts[later].own;
            if (over.w <= 0 || over.h <= 0 || over.x > part.x || over.x + over.w < part.x + part.w) continue;
            GLint top = part.y + part.h, overTop = over.y + over.h;
            if (over.y <= part.y && overTop > part.y) {
                part.h = std::max(0, top - overTop);
                part.y = std::min(overTop, top);
            } else if (overTop >= top && over.y < top) {
                part.h = std::max(0, over.y - part.y);
            }
        }
    }
}

// Each camera clears only the part of it that shows (the rest the later cameras clear over), and
// the cameras clearing in a colour together clear the whole frame when one of them covers it.
// Then the opening clear can be one camera's, in its colour: one that clears in a colour, over a
// part where no camera before it draws or clears. Of those, the one that would clear the most,
// as a clear of the whole frame at once costs the least.
const Camera* Renderer::openingCamera() const {
    auto clearsInColour = [&](size_t i) { return m_cameras[i]->clearFlags == ClearFlags::Color; };
    bool covered = false;
    for (size_t i = 0; i < m_cameras.size(); ++i)
        covered = covered || (clearsInColour(i) && coversFrame(m_cameraParts[i].own));
    if (!covered) return nullptr;
    const Camera* best = nullptr;
    long bestPixels = 0;
    for (size_t index = 0; index < m_cameras.size(); ++index) {
        const auto& [own, shown] = m_cameraParts[index];
        if (!clearsInColour(index) || own.w <= 0 || own.h <= 0) continue;
        const long pixels = static_cast<long>(shown.w) * std::max(0, shown.h);
        if (pixels <= bestPixels) continue;
        bool alone = true;
        for (size_t before = 0; before < index && alone; ++before) {
            const auto& [other, drawn] = m_cameraParts[before];
            if (other.w <= 0 || other.h <= 0) continue;
            alone = drawn.h <= 0 || drawn.x >= own.x + own.w || own.x >= drawn.x + drawn.w ||
                    drawn.y >= own.y + own.h || own.y >= drawn.y + drawn.h;
        }
        if (!alone) continue;
        best = m_cameras[index];
        bestPixels = pixels;
    }
    return best;
}

void Renderer::drawCameras(Vec2 screen) {
    if (!m_mesh) m_mesh = std::make_unique<MeshPrograms>(&m_programCache);
    glActiveTexture(GL_TEXTURE0);
    // Closed meshes show their outside only, which also keeps a transparent body to one layer.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    m_smoothBoxes.clear();
    const bool marksLines = !m_partial && m_wantedSamples == 0 && m_markAlongLines;
    m_lineMarks.clear();
    m_meetOutlines.clear();
    if (marksLines) m_lineRegion.reset(static_cast<int>(screen.x), static_cast<int>(screen.y));
    m_outlineMarking.assign(m_lastMeshOutlines.size(), EdgeMarking::Outline);
    for (size_t index = 0; index < m_cameras.size(); ++index) {
        Camera* camera = m_cameras[index];
        Vec4 rect = camera->pixelRect(screen);
        const auto [own, shown] = m_cameraParts[index];
        GLint x = own.x, y = own.y;
        GLsizei w = own.w, h = own.h;
        if (w <= 0 || h <= 0) continue;
        if (shown.h <= 0) {
            // Nothing it would draw shows: its meshes make no edge.
            if (marksLines)
                std::fill_n(m_outlineMarking.begin() + static_cast<long>(index * m_renderers.size()),
                            m_renderers.size(), EdgeMarking::Nothing);
            continue;
        }
        glViewport(x, y, w, h);
        // In a frame drawn in full, what the later cameras clear over is not cleared first.
        scissorTo(m_partial ? own : shown, m_viewDamage);
        clearCamera(*camera, own);
        // Only the part that stays in view is drawn.
        scissorTo(shown, m_viewDamage);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);

        Mat4 view = camera->viewMatrix();
        Mat4 viewProjection = camera->projectionMatrix(rect.z / std::max(rect.w, 1.0f)) * view;
        Vec3 eye = camera->object().transform.worldPosition();
        m_mesh->setCamera(viewProjection, eye);

        m_opaque.clear();
        m_transparent.clear();
        for (size_t i = 0; i < m_renderers.size(); ++i) {
            MeshRenderer* r = m_renderers[i];
            if (!camera->draws(r->object().layer)) continue;
            Mat4 model = r->object().transform.worldMatrix();
            float depth = (view * model[3]).z;
            if (r->material->transparent()) {
                if (r->material->color.a <= 0.0f) {
                    if (marksLines) m_outlineMarking[index * m_renderers.size() + i] = EdgeMarking::Nothing;
                    continue;
                }
                m_transparent.push_back({r, model, depth, i});
            } else {
                m_opaque.push_back({r, model, depth, i});
            }
        }
        // Opaque nearest first, so that the depth test spares the pixels behind them; they
        // replace what is below, so they need no blending. Transparent farthest first.
        std::stable_sort(m_opaque.begin(), m_opaque.end(),
                         [](const MeshItem& a, const MeshItem& b) { return a.depth > b.depth; });
        std::stable_sort(m_transparent.begin(), m_transparent.end(),
                         [](const MeshItem& a, const MeshItem& b) { return a.depth < b.depth; });
        glDisable(GL_BLEND);
        for (const MeshItem& item : m_opaque) drawMesh(item);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        for (const MeshItem& item : m_transparent) drawMesh(item);
        glDepthMask(GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
        addSmoothBoxes(index, *camera, own, shown);
        if (marksLines) chooseLineMarks(index, *camera, own, shown, view, viewProjection);
    }
    glEnable(GL_BLEND);
    glBindVertexArray(0);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
}

void Renderer::addSmoothBoxes(size_t cameraIndex, const Camera& camera, PixelBox own, PixelBox shown) {
    // The pass blends a pixel with a neighbour across an edge, and finds an edge from the
    // pixel's neighbours: pixels two away from everything drawn are flat.
    constexpr int kReach = 2;
    auto clipped = [&](float x0, float y0, float x1, float y1) {
        GLint left = std::max(shown.x, static_cast<GLint>(std::floor(x0)) - kReach);
        GLint bottom = std::max(shown.y, static_cast<GLint>(std::floor(y0)) - kReach);
        GLint right = std::min(shown.x + shown.w, static_cast<GLint>(std::ceil(x1)) + kReach);
        GLint top = std::min(shown.y + shown.h, static_cast<GLint>(std::ceil(y1)) + kReach);
        return PixelBox{left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
    };
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool whole = false;
    // The frame's outlines (the last drawn ones by now) hold each mesh's box as this camera
    // projects it: none for a mesh out of view or with nothing to draw; the whole camera where a
    // corner lies at or behind the eye, which projects nowhere useful.
    const size_t count = m_renderers.size();
    auto cover = [&](const MeshItem& item) {
        const MeshOutline& outline = m_lastMeshOutlines[cameraIndex * count + item.index];
        if (outline.kind == MeshOutline::WholeCamera) whole = true;
        if (outline.kind == MeshOutline::Corners && !whole) growByCorners(outline.corners, x0, y0, x1, y1);
    };
    for (const MeshItem& item : m_opaque) cover(item);
    for (const MeshItem& item : m_transparent) cover(item);
    PixelBox meshes = whole ? shown : clipped(x0, y0, x1, y1);
    if (meshes.w > 0 && meshes.h > 0) m_smoothBoxes.push_back(meshes);
    // The border of a part cleared in its own colour is an edge too, seen from both sides.
    const int width = m_frame.width, height = m_frame.height;
    if (camera.clearFlags != ClearFlags::Color || coversFrame(own)) return;
    auto band = [&](GLint x, GLint y, GLint w, GLint h) {
        GLint left = std::max(0, x), bottom = std::max(0, y);
        GLint right = std::min(width, x + w), top = std::min(height, y + h);
        if (right > left && top > bottom) m_smoothBoxes.push_back({left, bottom, right - left, top - bottom});
    };
    const int r = kReach + 1;
    band(own.x - r, own.y - r, own.w + 2 * r, 2 * r);
    band(own.x - r, own.y + own.h - r, own.w + 2 * r, 2 * r);
    band(own.x - r, own.y - r, 2 * r, own.h + 2 * r);
    band(own.x + own.w - r, own.y - r, 2 * r, own.h + 2 * r);
}

void Renderer::drawMesh(const MeshItem& item) {
    const Material& m = *item.renderer->material;
    GpuMesh& gpu = gpuMesh(item.renderer->mesh);
    if (gpu.count == 0) return;
    bool textured = !m.texture.empty();
    const MeshProgram& p = m_mesh->use(m.shading == Shading::Lit, textured, m.specular != 0.0f);
    glm::mat3 linear(item.model);
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A mirroring scale turns the winding of the triangles around.
    glFrontFace(glm::determinant(linear) < 0 ? GL_CW : GL_CCW);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, &item.model[0][0]);
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    glUniform4f(p.color, m.color.r, m.color.g, m.color.b, std::clamp(m.color.a, 0.0f, 1.0f));
    glUniform3f(p.emission, m.emission.r, m.emission.g, m.emission.b);
    glUniform1f(p.specular, m.specular);
    glUniform1f(p.shininess, m.shininess);
    if (textured) glBindTexture(GL_TEXTURE_2D, m_textures.picture(m.texture).id);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
}

}  // namespace survexa::render
