// Edge marks along the lines of meshes of flat colours: in a frame drawn in full without
// multisampling, such a mesh's edges are marked beside the sides of its triangles (drawn as wide
// lines, their ends as points) instead of over its whole outline, where the marking would find a
// flat colour nearly everywhere.
#include <algorithm>
#include <cmath>

#include "platform/rendering.h"
#include "render/line_marks.h"
#include "render/renderer.h"

namespace survexa::render {
namespace {

// A pixel changes colour from a neighbour only where a side of a triangle crosses between them:
// lines three pixels wide hold every pixel within one of a side along the other axis, and points
// five wide every pixel within two of a side's end, which the lines' ends may leave out.
constexpr float kLineWidth = 3.0f;
constexpr float kPointSize = 5.0f;  // as the line shader sets it
// What a line or a point costs the rasterizer to set up, in pixels of marking: a mesh whose
// lines cost more than its outline holds is marked over its outline.
constexpr long kPixelsPerLine = 48;
// The most a lit face's brightness may change from one pixel to the next to count as flat. The
// marking takes a pixel for an edge when its neighbours' brightness spans 0.0312 or more; a
// colour rounded to eight bits adds 1/255 between neighbours, and the span holds two steps.
constexpr float kFlatStep = 0.01f;
// How far from a side or its end the marking's lines and points reach, with a pixel to spare for
// the rounding of where a side falls.
constexpr float kLineReach = 4.0f;

long outlinePixels(const Renderer::PixelBox& own, bool whole, const Vec2 (&corners)[8]) {
    if (whole) return static_cast<long>(own.w) * own.h;
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    growByCorners(corners, x0, y0, x1, y1);
    const float w = std::min(x1, static_cast<float>(own.x + own.w)) - std::max(x0, static_cast<float>(own.x));
    const float h = std::min(y1, static_cast<float>(own.y + own.h)) - std::max(y0, static_cast<float>(own.y));
    return w > 0 && h > 0 ? static_cast<long>(w * h) : 0;
}

void worldBox(const GpuMesh& gpu, const Mat4& model, Vec3& low, Vec3& high) {
    for (int k = 0; k < 8; ++k) {
        const Vec3 p = Vec3(model * Vec4(boxCorner(gpu.low, gpu.high, k), 1.0f));
        low = k == 0 ? p : glm::min(low, p);
        high = k == 0 ? p : glm::max(high, p);
    }
}

}  // namespace

void Renderer::chooseLineMarks(size_t cameraIndex, const Camera& camera, PixelBox own, PixelBox shown, const Mat4& view,
                               const Mat4& viewProjection) {
    if (m_linesSupported < 0) {
        GLfloat lines[2] = {1, 1}, points[2] = {1, 1};
        glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, lines);
        glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, points);
        m_linesSupported = lines[1] >= kLineWidth && points[1] >= kPointSize ? 1 : 0;
    }
    if (m_linesSupported == 0 || own.w <= 0 || own.h <= 0) return;
    const size_t meshes = m_renderers.size();
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) / 2);
    const float aspect = static_cast<float>(own.w) / static_cast<float>(own.h);
    const float anglePerPixel = 2 * tanHalf / static_cast<float>(own.h);
    // The view's rectangles at the near and far planes, a little wider for the rounding of
    // the aspect.
    auto planeHalf = [&](float distance) { return Vec2(distance * tanHalf * aspect, distance * tanHalf) * 1.01f; };
    const Vec2 nearHalf = planeHalf(camera.nearPlane), farHalf = planeHalf(camera.farPlane);
    const Vec3 forward = -Vec3(view[0][2], view[1][2], view[2][2]);
    const float halfDiagonal = std::atan(tanHalf * std::sqrt(1 + aspect * aspect)) * 1.01f;
    const Vec3 eye = camera.object().transform.worldPosition();

    const size_t opaque = m_opaque.size();
    auto itemAt = [&](size_t k) -> const MeshItem& { return k < opaque ? m_opaque[k] : m_transparent[k - opaque]; };
    m_lineCandidates.clear();
    m_lineIndices.clear();
    for (size_t k = 0; k < opaque + m_transparent.size(); ++k) {
        const MeshItem& item = itemAt(k);
        const MeshOutline& outline = m_lastMeshOutlines[cameraIndex * meshes + item.index];
        if (outline.kind == MeshOutline::None) continue;
        const Material& m = *item.renderer->material;
        if (!m.texture.empty()) continue;
        GpuMesh& gpu = gpuMesh(item.renderer->mesh);
        if (gpu.count == 0) continue;
        const long pixels = outlinePixels(own, outline.kind == MeshOutline::WholeCamera, outline.corners);
        const bool lit = m.shading == Shading::Lit;
        const MeshEdges& edges = gpu.edges(*item.renderer->mesh);
        if (static_cast<long>(edges.lines.size() / 2) * kPixelsPerLine >= pixels * 4) continue;
        if (lit) {
            if (!edges.flatFaces || !edges.convex || edges.faceNormals.empty()) continue;
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
            std::vector<Vec3>& normals = m_lineNormals;
            normals.clear();
            for (Vec3 n : edges.faceNormals) normals.push_back(glm::normalize(normalMatrix * n));
            if (!(highlightStep(normals, m.specular, m.shininess, anglePerPixel, forward, halfDiagonal) <= kFlatStep))
                continue;
        }
        const Mat4 modelView = view * item.model;
        if (boxMeetsViewRect(modelView, gpu.low, gpu.high, -camera.nearPlane, nearHalf) ||
            boxMeetsViewRect(modelView, gpu.low, gpu.high, -camera.farPlane, farHalf))
            continue;
        const Vec3 localEye = Vec3(glm::inverse(item.model) * Vec4(eye, 1.0f));
        const size_t lines = sidesInView(edges, localEye, !lit, m_sideIndices, m_sideFacing, m_sideEnds);
        const size_t points = m_sideIndices.size() - lines;
        if (static_cast<long>(lines / 2 + points) * kPixelsPerLine >= pixels) continue;
        LineCandidate candidate{k, &gpu, Vec3(0), Vec3(0), pixels, m_lineIndices.size(), lines, points};
        m_lineIndices.insert(m_lineIndices.end(), m_sideIndices.begin(), m_sideIndices.end());
        worldBox(gpu, item.model, candidate.low, candidate.high);
        m_lineCandidates.push_back(candidate);
    }
    // Two that pass through each other (or may: their boxes meet) meet along a line inside both
    // boxes: what the box they share covers in view is marked over all it covers. Where that box
    // reaches behind the eye, the one of them covering less is marked over its outline instead.
    for (size_t a = 0; a < m_lineCandidates.size(); ++a) {
        for (size_t b = a + 1; b < m_lineCandidates.size(); ++b) {
            LineCandidate& p = m_lineCandidates[a];
            LineCandidate& q = m_lineCandidates[b];
            if (p.outlinePixels < 0) break;
            if (q.outlinePixels < 0) continue;
            const float margin = 1e-4f * (glm::length(p.high - p.low) + glm::length(q.high - q.low)) + 1e-6f;
            const Vec3 low = glm::max(p.low, q.low) - margin, high = glm::min(p.high, q.high) + margin;
            if (!glm::all(glm::lessThanEqual(low, high)) || outsideView(low, high, viewProjection)) continue;
            // Two of one plain colour show none where they meet (in either order).
            const Material& pm = *itemAt(p.item).renderer->material;
            const Material& qm = *itemAt(q.item).renderer->material;
            if (pm.shading == Shading::Unlit && qm.shading == Shading::Unlit && pm.color == qm.color &&
                pm.emission == qm.emission)
                continue;
            MeshOutline meet;
            meet.kind = MeshOutline::Corners;
            meet.camera = own;
            if (projectCorners(low, high, viewProjection, own, meet.corners)) m_meetOutlines.push_back(meet);
            else (p.outlinePixels < q.outlinePixels ? p : q).outlinePixels = -1;
        }
    }
    for (const LineCandidate& candidate : m_lineCandidates) {
        if (candidate.outlinePixels < 0) continue;
        const MeshItem& item = itemAt(candidate.item);
        size_t lines = candidate.lines, points = candidate.points;
        keepSidesInView(item.renderer->mesh->positions, candidate.first, lines, points, viewProjection * item.model,
                        own, shown);
        m_outlineMarking[cameraIndex * meshes + item.index] = EdgeMarking::Lines;
        if (lines + points == 0) continue;
        candidate.gpu->uploadEdgeIndices(m_lineIndices.data() + candidate.first, lines + points);
        m_lineMarks.push_back({candidate.gpu, static_cast<GLsizei>(lines), static_cast<GLsizei>(points), item.model,
                               viewProjection, own, shown});
    }
}

void Renderer::keepSidesInView(const std::vector<Vec3>& positions, size_t first, size_t& lines, size_t& points,
                               const Mat4& mvp, PixelBox own, PixelBox shown) {
    const DamageRegion::Rect clip{shown.x, shown.y, shown.w, shown.h};
    uint32_t* indices = m_lineIndices.data() + first;
    auto clipped = [&](size_t k) { return mvp * Vec4(positions[indices[k]], 1.0f); };
    // A side is drawn as far as the near plane (z = -w in clip space) cuts it off.
    auto beyondNear = [](const Vec4& c) { return c.z + c.w; };
    // Whether the pixels within the marking's reach of the side from `a` to `b` meet the part shown.
    auto meetsShown = [&](Vec2 a, Vec2 b) {
        return std::min(a.x, b.x) - kLineReach < static_cast<float>(clip.x + clip.w) &&
               std::max(a.x, b.x) + kLineReach > static_cast<float>(clip.x) &&
               std::min(a.y, b.y) - kLineReach < static_cast<float>(clip.y + clip.h) &&
               std::max(a.y, b.y) + kLineReach > static_cast<float>(clip.y);
    };
    size_t kept = 0, keptLines = 0;
    bool whole = false;
    Vec2 ends[2];
    for (size_t i = 0; i < lines + points;) {
        const size_t corners = i < lines ? 2 : 1;
        const size_t at = i;
        Vec4 a = clipped(i), b = corners == 2 ? clipped(i + 1) : a;
        i += corners;
        const float da = beyondNear(a), db = beyondNear(b);
        if (da < 0 && db < 0) continue;  // wholly before the near plane: not drawn
        if (da < 0) a += (b - a) * (da / (da - db));
        if (db < 0) b += (a - b) * (db / (db - da));
        if (!toScreen(a, own, ends[0]) || !toScreen(b, own, ends[1])) {
            // A corner at the eye itself projects nowhere useful: the reach is all of the camera shown.
            whole = true;
        } else if (!meetsShown(ends[0], ends[corners - 1])) {
            continue;  // it marks nothing the scissor lets through
        } else if (!whole) {
            m_lineRegion.addHull(std::span<const Vec2>(ends, corners), kLineReach, clip);
        }
        for (size_t k = 0; k < corners; ++k) indices[kept++] = indices[at + k];
        if (corners == 2) keptLines += 2;
    }
    if (whole) m_lineRegion.addRect(clip);
    points = kept - keptLines;
    lines = keptLines;
}

void Renderer::markAlongLines() {
    if (m_lineMarks.empty()) return;
    if (!m_lineMarking) m_lineMarking = std::make_unique<LineMarkProgram>(&m_programCache);
    const LineMarkProgram& p = *m_lineMarking;
    const PixelBox whole{0, 0, m_frame.width, m_frame.height};
    p.program.use();
    glUniform1i(p.view, 0);
    glLineWidth(kLineWidth);
    for (const LineMark& mark : m_lineMarks) {
        glViewport(mark.own.x, mark.own.y, mark.own.w, mark.own.h);
        scissorTo(mark.shown, whole);
        glUniformMatrix4fv(p.model, 1, GL_FALSE, &mark.model[0][0]);
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &mark.viewProjection[0][0]);
        glBindVertexArray(mark.gpu->edgeVao);
        glDrawElements(GL_LINES, mark.lines, GL_UNSIGNED_INT, nullptr);
        glDrawElements(GL_POINTS, mark.points, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(mark.lines) * sizeof(uint32_t)));
    }
    glLineWidth(1.0f);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, m_frame.width, m_frame.height);
}

}  // namespace survexa::render
