// The part of a frame that changed. When everything but some meshes is as the last drawn frame
// had it (a turning instrument on a still screen), only the pixels those meshes covered then and
// cover now can differ: each changed mesh's bounds, projected by each camera that draws it, give
// an outline (the convex hull of the eight corners), and the outlines of then and now make the
// region of the 3D view drawn anew, as runs of pixels in bands of rows. The rest of the last frame
// is kept in the framebuffers, which hold it from frame to frame.
//
// The region is marked in the stencil, and every pass keeps to it: the clears and the copy of the
// view are draws of the region's rectangles (a clear and a blit ignore the stencil), the meshes
// and the UI are tested against the mark, so that a rasterizer skips the blocks outside before
// shading them. Without multisampling the edge smoothing reads the view around each pixel it
// writes, so the output's pixels that can change reach farther, to the edges within that wider
// region: the output is drawn anew where the view changed and on those edges (whose marks,
// outside the view's part, are the last frame's: the view is the same there). The UI over it is
// drawn again there, so the picture is the one a full draw gives.
#include "render/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/rendering.h"
#include "render/shaders.h"

namespace survexa::render {

namespace {

// How far from a pixel the edge smoothing reads the view to write it: along the edge its walk
// (one pixel, then steps that add up to 21, then two more past the end) and a step across. It
// follows the smoothing shader's steps.
constexpr int kSmoothReach = 26;
// How far aside of the edge's run it reads: a neighbour across and the diagonal ones, and the
// marks of its neighbours.
constexpr int kSmoothAside = 2;
// How deep inside an opaque colour of the UI the view need not be drawn anew: no pixel the UI
// leaves to show reads the view farther in, for its smoothing, its edge mark or its copy.
constexpr int kCoverDepth = kSmoothReach + kSmoothAside + 1;
// The outlines' margin: a pixel for the rounding of the projected corners and one for the edge
// marks, which look at a pixel's neighbours.
constexpr float kOutlineMargin = 2.0f;
// How far from a camera's border, on either side, a frame drawn in full looks for edges: the
// border is an edge when the camera clears its part in a colour of its own.
constexpr int kBorderReach = 3;

constexpr const char* kFillFragment = R"(#version 300 es
precision highp float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

constexpr const char* kCopyFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uView;
out vec4 fragColor;
void main() { fragColor = texelFetch(uView, ivec2(gl_FragCoord.xy), 0); }
)";

Renderer::PixelBox toPixelBox(DamageRegion::Rect r) { return {r.x, r.y, r.w, r.h}; }
DamageRegion::Rect toRect(Renderer::PixelBox b) { return {b.x, b.y, b.w, b.h}; }

}  // namespace

Renderer::RegionPrograms::RegionPrograms(ProgramCache* cache)
    : fill(shaders::kRegionVertex, kFillFragment, "region fill", cache),
      copy(shaders::kRegionVertex, kCopyFragment, "region copy", cache) {
    fillViewport = fill.uniformLocation("uViewport");
    fillColor = fill.uniformLocation("uColor");
    copyViewport = copy.uniformLocation("uViewport");
    copyView = copy.uniformLocation("uView");
}

Renderer::RegionPrograms::~RegionPrograms() {
    if (probeFbo) glDeleteFramebuffers(1, &probeFbo);
    if (probeColor) glDeleteRenderbuffers(1, &probeColor);
}

Color Renderer::clearedAs(Color color) {
    RegionPrograms& p = *m_regionPrograms;
    for (const auto& [asked, stored] : p.cleared)
        if (asked == color) return stored;
    if (!p.probeFbo) {
        glGenFramebuffers(1, &p.probeFbo);
        glGenRenderbuffers(1, &p.probeColor);
        glBindRenderbuffer(GL_RENDERBUFFER, p.probeColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1, 1);
        glBindFramebuffer(GL_FRAMEBUFFER, p.probeFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, p.probeColor);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, p.probeFbo);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char rgba[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const Color stored{rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, 1.0f};
    // A scene has a few clear colours; one that keeps changing is not kept without bound.
    if (p.cleared.size() >= 16) p.cleared.erase(p.cleared.begin());
    p.cleared.emplace_back(color, stored);
    return stored;
}

bool Renderer::projectCorners(const GpuMesh& gpu, const Mat4& mvp, PixelBox own, Vec2 (&corners)[8]) {
    return projectCorners(gpu.low, gpu.high, mvp, own, corners);
}

bool Renderer::projectCorners(Vec3 low, Vec3 high, const Mat4& mvp, PixelBox own, Vec2 (&corners)[8]) {
    for (int corner = 0; corner < 8; ++corner) {
        if (!toScreen(mvp * Vec4(boxCorner(low, high, corner), 1.0f), own, corners[corner])) return false;
    }
    return true;
}

bool Renderer::outsideView(const GpuMesh& gpu, const Mat4& mvp) { return outsideView(gpu.low, gpu.high, mvp); }

bool Renderer::outsideView(Vec3 low, Vec3 high, const Mat4& mvp) {
    // Outside when every corner lies beyond one of the planes of the view volume.
    int beyond[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        Vec4 clip = mvp * Vec4(boxCorner(low, high, corner), 1.0f);
        beyond[0] += clip.x < -clip.w;
        beyond[1] += clip.x > clip.w;
        beyond[2] += clip.y < -clip.w;
        beyond[3] += clip.y > clip.w;
        beyond[4] += clip.z < -clip.w;
        beyond[5] += clip.z > clip.w;
    }
    return std::any_of(std::begin(beyond), std::end(beyond), [](int n) { return n == 8; });
}

void Renderer::outlineMeshes(Vec2 screen) {
    const size_t meshes = m_renderers.size();
    m_meshOutlines.assign(m_cameras.size() * meshes, MeshOutline{});
    for (size_t c = 0; c < m_cameras.size(); ++c) {
        const Camera& camera = *m_cameras[c];
        const PixelBox own = m_cameraParts[c].own;
        if (own.w <= 0 || own.h <= 0) continue;
        Vec4 rect = camera.pixelRect(screen);
        Mat4 viewProjection = camera.projectionMatrix(rect.z / std::max(rect.w, 1.0f)) * camera.viewMatrix();
        for (size_t i = 0; i < meshes; ++i) {
            MeshRenderer* r = m_renderers[i];
            if (!camera.draws(r->object().layer)) continue;
            const GpuMesh& gpu = gpuMesh(r->mesh);
            if (gpu.count == 0) continue;
            MeshOutline& outline = m_meshOutlines[c * meshes + i];
            outline.camera = own;
            // A corner at or behind the eye: the mesh may cover any pixel of its camera.
            const Mat4 mvp = viewProjection * r->object().transform.worldMatrix();
            if (outsideView(gpu, mvp)) continue;  // it draws no pixel
            outline.kind = projectCorners(gpu, mvp, own, outline.corners) ? MeshOutline::Corners
                                                                          : MeshOutline::WholeCamera;
        }
    }
}

bool Renderer::findDamage() {
    const PixelBox whole{0, 0, m_frame.width, m_frame.height};
    // The records other than the meshes' own hold the meshes' count, so equal ones have the
    // same meshes in the same order (each with an outline per camera).
    m_partial = m_changesOnly && !m_redrawUnchanged && m_record == m_lastDrawn &&
                m_meshOutlines.size() == m_lastMeshOutlines.size();
    if (!m_partial) {
        m_viewDamage = m_outputDamage = whole;
        m_pixelsDrawn = static_cast<long>(whole.w) * whole.h;
        return true;
    }
    m_viewRegion.reset(whole.w, whole.h);
    auto add = [&](const MeshOutline& outline) {
        if (outline.kind == MeshOutline::WholeCamera) m_viewRegion.addRect(toRect(outline.camera));
        if (outline.kind == MeshOutline::Corners)
            m_viewRegion.addHull(outline.corners, kOutlineMargin, toRect(outline.camera));
    };
    const size_t meshes = m_renderers.size();
    for (size_t i = 0; i < meshes; ++i) {
        if (m_meshRecords[i] == m_lastMeshRecords[i]) continue;
        for (size_t c = 0; c < m_cameras.size(); ++c) {
            add(m_meshOutlines[c * meshes + i]);
            add(m_lastMeshOutlines[c * meshes + i]);
        }
    }
    // The UI is as the last frame had it: where an opaque colour of it covers the view, the
    // output shows the same. The view is not drawn anew there, but for a band along the cover's
    // border that the pixels beside it read; neither are the output's pixels the cover holds.
    gatherUiCovers();
    const bool smoothed = m_wantedSamples == 0;
    const int depth = smoothed ? kCoverDepth : 0;
    for (const PixelBox& c : m_uiCovers)
        m_viewRegion.subtract({c.x + depth, c.y + depth, c.w - 2 * depth, c.h - 2 * depth});
    if (m_viewRegion.empty()) return false;  // what changed is drawn by no camera, or hidden
    m_viewDamage = toPixelBox(m_viewRegion.bounds());
    if (!smoothed) {
        m_outputDamage = m_viewDamage;
        m_pixelsDrawn = m_viewRegion.pixels();
        return true;
    }
    m_viewRegion.widenInto(kSmoothReach, kSmoothAside, m_reachRegion);
    m_markRegion = m_viewRegion;
    for (const PixelBox& c : m_uiCovers) {
        m_reachRegion.subtract(toRect(c));
        m_markRegion.subtract(toRect(c));
    }
    m_outputDamage = toPixelBox(m_reachRegion.bounds());
    m_pixelsDrawn = m_reachRegion.pixels();
    // A frame drawn in part that draws more than two thirds of the frame anew costs more than one
    // drawn in full, which copies the view in one go and marks the edges of meshes of flat
    // colours along their lines (a turning focus screw in the telescope view: about 0.71 of it).
    if (m_pixelsDrawn * 3 > static_cast<long>(whole.w) * whole.h * 2) {
        m_partial = false;
        m_viewDamage = m_outputDamage = whole;
        m_pixelsDrawn = static_cast<long>(whole.w) * whole.h;
    }
    return true;
}

void Renderer::prepareRegions() {
    if (m_regionVao) return;
    glGenVertexArrays(1, &m_regionVao);
    glGenBuffers(1, &m_regionVbo);
    glBindVertexArray(m_regionVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_regionVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
}

void Renderer::appendRect(int x0, int y0, int x1, int y1) {
    forEachQuadCorner([&](float cx, float cy) {
        m_regionVertices.push_back(static_cast<float>(cx ? x1 : x0));
        m_regionVertices.push_back(static_cast<float>(cy ? y1 : y0));
    });
}

Renderer::RegionDraw Renderer::appendRegion(const DamageRegion& region) {
    RegionDraw draw;
    draw.first = static_cast<GLint>(m_regionVertices.size() / 2);
    region.forEachRect([&](DamageRegion::Rect r) { appendRect(r.x, r.y, r.x + r.w, r.y + r.h); });
    draw.count = static_cast<GLsizei>(m_regionVertices.size() / 2) - draw.first;
    return draw;
}

Renderer::RegionDraw Renderer::appendWithinBoxes(const DamageRegion& region, PixelBox damage) {
    RegionDraw draw;
    draw.first = static_cast<GLint>(m_regionVertices.size() / 2);
    // What a rectangle costs a rasterizer that shades blocks of 4x4 pixels: its pixels, and the
    // blocks along its edges and its diagonal, which its two triangles share.
    auto cost = [](long w, long h) { return w * h + 4 * (w + h) + 16; };
    for (const PixelBox& box : m_smoothBoxes) {
        const int left = std::max(box.x, damage.x), right = std::min(box.x + box.w, damage.x + damage.w);
        const int bottom = std::max(box.y, damage.y), top = std::min(box.y + box.h, damage.y + damage.h);
        if (right <= left || top <= bottom) continue;
        auto eachPart = [&](auto&& visit) {
            region.forEachRect([&](DamageRegion::Rect r) {
                const int x0 = std::max(r.x, left), x1 = std::min(r.x + r.w, right);
                const int y0 = std::max(r.y, bottom), y1 = std::min(r.y + r.h, top);
                if (x1 > x0 && y1 > y0) visit(x0, y0, x1, y1);
            });
        };
        // Where the region fills most of the box, the whole box is cheaper than its rectangles
        // (outside the region the view is flat, and the pass finds nothing there).
        long parts = 0;
        eachPart([&](int x0, int y0, int x1, int y1) { parts += cost(x1 - x0, y1 - y0); });
        if (parts == 0) continue;
        if (parts >= cost(right - left, top - bottom)) appendRect(left, bottom, right, top);
        else eachPart([&](int x0, int y0, int x1, int y1) { appendRect(x0, y0, x1, y1); });
    }
    draw.count = static_cast<GLsizei>(m_regionVertices.size() / 2) - draw.first;
    return draw;
}

void Renderer::uploadRegions() {
    glBindVertexArray(m_regionVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_regionVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_regionVertices.size() * sizeof(float)),
                 m_regionVertices.data(), GL_STREAM_DRAW);
}

void Renderer::outlineEdges() {
    const PixelBox whole{0, 0, m_frame.width, m_frame.height};
    // A pixel is on an edge only where it or a neighbour differs from the rest: within the outline
    // of a mesh drawn there, or at the border of a camera's part (elsewhere a camera's part holds
    // its clear colour, or what the cameras before it drew). The outlines of the frame being drawn
    // are the last drawn ones by now.
    // The smoothing runs over all of that. The marking keeps to the part where the meshes marked
    // along their lines are left out, but for where two of them may meet.
    auto outline = [&](DamageRegion& region, bool alongLinesToo) {
        region.reset(whole.w, whole.h);
        for (size_t i = 0; i < m_lastMeshOutlines.size(); ++i) {
            const MeshOutline& o = m_lastMeshOutlines[i];
            const EdgeMarking marking = m_outlineMarking[i];
            if (marking == EdgeMarking::Nothing || (marking == EdgeMarking::Lines && !alongLinesToo)) continue;
            if (o.kind == MeshOutline::WholeCamera) region.addRect(toRect(o.camera));
            if (o.kind == MeshOutline::Corners) region.addHull(o.corners, kOutlineMargin, toRect(o.camera));
        }
        if (!alongLinesToo)
            for (const MeshOutline& o : m_meetOutlines) region.addHull(o.corners, kOutlineMargin, toRect(o.camera));
        // A side of a camera's part along the frame's edge has no pixel beyond it to differ from.
        for (const CameraPart& part : m_cameraParts) {
            const PixelBox own = part.own;
            const int r = kBorderReach;
            if (own.y > 0) region.addRect({own.x - r, own.y - r, own.w + 2 * r, 2 * r});
            if (own.y + own.h < whole.h) region.addRect({own.x - r, own.y + own.h - r, own.w + 2 * r, 2 * r});
            if (own.x > 0) region.addRect({own.x - r, own.y - r, 2 * r, own.h + 2 * r});
            if (own.x + own.w < whole.w) region.addRect({own.x + own.w - r, own.y - r, 2 * r, own.h + 2 * r});
        }
        // An opaque colour of the UI is drawn over what the smoothing would write there.
        for (const PixelBox& c : m_uiCovers) region.subtract(toRect(c));
    };
    if (m_partial) {
        // Where the view was drawn anew its edges are marked anew, but only where edges can be:
        // within the outlines of the frame's meshes and at the cameras' borders (its meshes are
        // marked over their outlines). Beyond that part, the output changes only on the edges
        // the smoothing's reach holds, whose marks are kept from the frames before (the view is
        // the same there): the reach keeps to where edges can be too. The UI's covers are those
        // the damage was found with.
        outline(m_edgeRegion, true);
        m_reachRegion.intersect(m_edgeRegion);
        m_reachRegion.unite(m_markRegion);
        m_edgeRegion.intersect(m_markRegion);
        m_outputDamage = toPixelBox(m_reachRegion.bounds());
        m_pixelsDrawn = m_reachRegion.pixels();
        // The view's bits of the stencil are set in the view's part, the output's in the reach.
        m_stencilled = m_viewRegion;
        m_stencilled.unite(m_reachRegion);
        // The buffer begins with the rectangles unmarked and the view's part.
        m_reachDraw = appendRegion(m_reachRegion);
        m_viewEdgesDraw = appendWithinBoxes(m_edgeRegion, m_outputDamage);
        uploadRegions();
        return;
    }
    gatherUiCovers();
    prepareRegions();
    m_regionVertices.clear();
    if (meshesMarkedAlongLines() == 0) {
        outline(m_edgeRegion, true);
        m_edgeDraw = appendWithinBoxes(m_edgeRegion, whole);
        m_markDraw = m_edgeDraw;
    } else {
        // The marks lie where the marking runs over all it holds and beside the lines marked
        // along: the smoothing keeps to those, and not to the whole outlines of the meshes marked
        // along their lines (a mesh around the eye covers all of its camera).
        outline(m_outlineRegion, false);
        m_markDraw = appendWithinBoxes(m_outlineRegion, whole);
        m_edgeRegion = m_outlineRegion;
        m_edgeRegion.unite(m_lineRegion);
        for (const PixelBox& c : m_uiCovers) m_edgeRegion.subtract(toRect(c));
        m_edgeDraw = appendWithinBoxes(m_edgeRegion, whole);
    }
    uploadRegions();
}

void Renderer::markRegions() {
    if (!m_regionPrograms) m_regionPrograms = std::make_unique<RegionPrograms>(&m_programCache);
    // The view's part is filled black, as a clear leaves it, unless the first camera clears all
    // of the frame in a colour of its own: then it is filled in that colour at once (the depth
    // is the far one either way), and the camera does not fill it again.
    m_filledAs = nullptr;
    Color fill{0, 0, 0, 1};
    if (!m_cameras.empty()) {
        const Camera& first = *m_cameras.front();
        if (first.clearFlags == ClearFlags::Color && coversFrame(m_cameraParts.front().own)) {
            fill = clearedAs(first.clearColor);
            m_filledAs = &first;
            glBindFramebuffer(GL_FRAMEBUFFER, m_frame.viewFbo);
        }
    }
    prepareRegions();
    const bool smoothed = m_wantedSamples == 0;
    m_regionVertices.clear();
    // The fill sets the bits anew in the view's part drawn now.
    if (smoothed) m_stencilled.subtract(m_viewRegion);
    m_unmarkDraw = smoothed ? appendRegion(m_stencilled) : RegionDraw{};
    m_viewDraw = appendRegion(m_viewRegion);
    m_reachDraw = {};  // without multisampling, once the marking has narrowed it
    uploadRegions();

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const PixelBox whole{0, 0, m_frame.width, m_frame.height};
    const RegionPrograms& p = *m_regionPrograms;
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    if (smoothed) {
        // The edge marks are kept, so the stencil is not cleared: a clear of some of its bits is
        // drawn by the driver over the whole frame. Its other bits are cleared where the last
        // frame drawn in part set them but for the view's part now, where the fill sets them; the
        // fill also makes the depth the far one, which is needed only there.
        glDisable(GL_DEPTH_TEST);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_ALWAYS, 0, 0xff);
        glStencilMask(kViewBit | kRedrawBit);
        drawRegion(m_unmarkDraw, p.fill, p.fillViewport, whole);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glDepthMask(GL_TRUE);
    } else {
        // The depth and stencil of the whole view at once, which is cheaper than any part of them.
        glStencilMask(0xff);
        glClearStencil(0);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    p.fill.use();
    // The view's part, filled; its edges are marked anew. Its output pixels are drawn anew: here
    // when the view is resolved into the output as it is, else as the smoothing's reach (which
    // leaves out those an opaque colour of the UI covers) is copied.
    glUniform4f(p.fillColor, fill.r, fill.g, fill.b, 1);
    glStencilFunc(GL_ALWAYS, smoothed ? kViewBit : kViewBit | kRedrawBit, 0xff);
    glStencilMask(kViewBit | kRedrawBit | kEdgeBit);
    drawRegion(m_viewDraw, p.fill, p.fillViewport, whole);
    glDisable(GL_DEPTH_TEST);
    glStencilMask(0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
}

void Renderer::drawRegion(const RegionDraw& region, const GlProgram& program, GLint viewportUniform,
                          PixelBox viewport) {
    if (region.count == 0) return;
    program.use();
    glUniform4f(viewportUniform, static_cast<float>(viewport.x), static_cast<float>(viewport.y),
                static_cast<float>(viewport.w), static_cast<float>(viewport.h));
    glBindVertexArray(m_regionVao);
    glDrawArrays(GL_TRIANGLES, region.first, region.count);
}

void Renderer::clearCamera(const Camera& camera, PixelBox own) {
    // Nothing to clear, or filled or cleared already as the frame was opened.
    if (camera.clearFlags == ClearFlags::Nothing || &camera == m_filledAs) return;
    const bool color = camera.clearFlags == ClearFlags::Color;
    const Color c = camera.clearColor;
    glDepthMask(GL_TRUE);
    if (!m_partial) {
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(color ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
        return;
    }
    // A clear ignores the stencil: the view's part is filled instead, in the camera's colour at
    // the far depth, within the scissor the caller set.
    const Color stored = clearedAs(c);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frame.viewFbo);
    scissorTo(own, m_viewDamage);
    const RegionPrograms& p = *m_regionPrograms;
    p.fill.use();
    glUniform4f(p.fillColor, stored.r, stored.g, stored.b, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (!color) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawRegion(m_viewDraw, p.fill, p.fillViewport, own);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    m_mesh->resetInUse();
}

void Renderer::maskTo(GLuint bit) {
    if (!m_partial) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(bit), bit);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilMask(0);
}

void Renderer::scissorTo(PixelBox box, const PixelBox& damage) {
    GLint left = std::max(box.x, damage.x), bottom = std::max(box.y, damage.y);
    GLint right = std::min(box.x + box.w, damage.x + damage.w), top = std::min(box.y + box.h, damage.y + damage.h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, std::max(0, right - left), std::max(0, top - bottom));
}

}  // namespace survexa::render
