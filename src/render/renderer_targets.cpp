// The frame's framebuffers: made for its size, the drawn view resolved into the output, the
// output presented in the window and read back for screenshots.
#include "render/renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "render/png_file.h"

namespace survexa::render {

namespace {

// The output drawn over the window's surface: one triangle that covers it, each pixel read from
// the output where it falls (the output's own pixel when the sizes are equal). A program of ours
// is kept with the others, so that after the first start its driver code is ready; a blit goes
// through the driver's own copy shader, which a software rasterizer compiles anew at every start.
constexpr const char* kPresentVertex = R"(#version 300 es
out vec2 vAt;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vAt = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kPresentFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uPresented;
in vec2 vAt;
out vec4 fragColor;
void main() { fragColor = texture(uPresented, vAt); }
)";

// Copies a box of one framebuffer's colour to the same box of another.
void copyBox(GLuint from, GLuint to, const Renderer::PixelBox& box) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    const GLint x1 = box.x + box.w, y1 = box.y + box.h;
    glBlitFramebuffer(box.x, box.y, x1, y1, box.x, box.y, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace

void Renderer::FrameTargets::release() {
    if (viewFbo) glDeleteFramebuffers(1, &viewFbo);
    if (outputFbo) glDeleteFramebuffers(1, &outputFbo);
    GLuint textures[] = {viewTexture, outputTexture};
    glDeleteTextures(2, textures);
    GLuint buffers[] = {viewColor, viewDepth};
    glDeleteRenderbuffers(2, buffers);
    *this = FrameTargets{};
}

// The targets follow the frame's size; turning the screen makes them anew (the old size's
// buffers are freed rather than kept for a turn back, which is rare).
void Renderer::ensureTargets(int width, int height) {
    if (m_frame.outputFbo && m_frame.width == width && m_frame.height == height) return;
    m_frame.release();
    m_lastDrawn.clear();  // the new output holds no frame yet, and no frame's record is empty
    createOutputTarget(width, height);
}

void Renderer::createOutputTarget(int width, int height) {
    FrameTargets& t = m_frame;
    t.width = width;
    t.height = height;

    glGenFramebuffers(1, &t.outputFbo);
    glGenTextures(1, &t.outputTexture);
    glBindTexture(GL_TEXTURE_2D, t.outputTexture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, t.outputFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.outputTexture, 0);
}

// The view framebuffer is made when a frame first draws into it: a first frame that is all
// page (the start screen) needs only the output.
void Renderer::createViewTarget() {
    FrameTargets& t = m_frame;
    const int width = t.width, height = t.height;
    glGenFramebuffers(1, &t.viewFbo);
    glGenRenderbuffers(1, &t.viewDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, t.viewFbo);
    if (m_wantedSamples > 0) {
        glGenRenderbuffers(1, &t.viewColor);
        glBindRenderbuffer(GL_RENDERBUFFER, t.viewColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_wantedSamples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.viewColor);
        glBindRenderbuffer(GL_RENDERBUFFER, t.viewDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_wantedSamples, GL_DEPTH24_STENCIL8, width, height);
    } else {
        glGenTextures(1, &t.viewTexture);
        glBindTexture(GL_TEXTURE_2D, t.viewTexture);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.viewTexture, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, t.viewDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        // Once the view is drawn its depth is done with: the smoothing marks its pixels on an
        // edge in the stencil there.
        glBindFramebuffer(GL_FRAMEBUFFER, t.outputFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.viewDepth);
        glBindFramebuffer(GL_FRAMEBUFFER, t.viewFbo);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.viewDepth);
}

void Renderer::resolveView() { copyBox(m_frame.viewFbo, m_frame.outputFbo, m_outputDamage); }

// Draws the single-sampled 3D view into the output with its edges smoothed.
void Renderer::smoothView() {
    // The view is copied as it is; a cheap first pass marks the pixels on an edge in the
    // stencil, and the smoothing runs only there: a rasterizer that runs every branch of a
    // shader for every pixel skips blocks the stencil test rules out before running it. The
    // marking draws, in one go, the rectangles of the part that can have edges within each of the
    // boxes around the drawn meshes and the cameras' borders (the rest of the view is flat), and
    // the smoothing draws the same rectangles with those beside the lines marked along (in a
    // frame drawn in part, the smoothing's reach).
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    if (!m_partial) copyBox(m_frame.viewFbo, m_frame.outputFbo, m_outputDamage);
    outlineEdges();
    if (!m_smooth) m_smooth = std::make_unique<SmoothProgram>(&m_programCache);
    const SmoothProgram& smooth = *m_smooth;
    glBindFramebuffer(GL_FRAMEBUFFER, m_frame.outputFbo);
    glViewport(0, 0, m_frame.width, m_frame.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_frame.viewTexture);
    const PixelBox whole{0, 0, m_frame.width, m_frame.height};
    smooth.edges.use();
    glUniform1i(smooth.edgesView, 0);
    smooth.program.use();
    glUniform1i(smooth.view, 0);
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    if (m_partial) {
        // The edges are marked anew where the view was drawn anew (the marking discards and
        // writes the stencil, so it is not tested early: it is drawn as that part's rectangles);
        // elsewhere the last frame's marks hold. The output is drawn anew where the view was
        // and on the edges the smoothing can change, which are those within its reach: the view
        // is copied there, over the reach's rectangles, on the pixels with either mark (the test
        // passes where 0 is less than the marks the pixel has), which are marked as drawn anew.
        glStencilFunc(GL_ALWAYS, kEdgeBit, 0xff);
        glStencilMask(kEdgeBit);
        drawRegion(m_viewEdgesDraw, smooth.edges, smooth.edgesViewport, whole);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        const RegionPrograms& p = *m_regionPrograms;
        glStencilFunc(GL_LESS, kRedrawBit, kEdgeBit | kViewBit);
        glStencilMask(kRedrawBit);
        p.copy.use();
        glUniform1i(p.copyView, 0);
        drawRegion(m_reachDraw, p.copy, p.copyViewport, whole);
        // The smoothing keeps to the reach: its pixels on an edge are those drawn anew.
        glStencilFunc(GL_EQUAL, kEdgeBit | kRedrawBit, kEdgeBit | kRedrawBit);
    } else {
        // The stencil was cleared with the frame's opening clear; the marks go into it.
        glDisable(GL_SCISSOR_TEST);
        glStencilMask(0xff);
        glStencilFunc(GL_ALWAYS, kEdgeBit, 0xff);
        drawRegion(m_markDraw, smooth.edges, smooth.edgesViewport, whole);
        markAlongLines();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_EQUAL, kEdgeBit, kEdgeBit);
    }
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilMask(0);
    // The stencil keeps the smoothing to the marked pixels, and the marks lie in the rectangles
    // marked: in a frame drawn in part, those the smoothing's reach holds.
    scissorTo(whole, m_outputDamage);
    drawRegion(m_partial ? m_reachDraw : m_edgeDraw, smooth.program, smooth.viewport, whole);
    glStencilMask(0xff);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_BLEND);
}

void Renderer::keepUnpresented() {
    ++m_unpresentedDraws;
    if (!m_partial) m_unpresentedWhole = true;
    const PixelBox& d = m_outputDamage;
    if (m_unpresentedWhole || d.w <= 0 || d.h <= 0) return;
    if (m_unpresented.w <= 0 || m_unpresented.h <= 0) {
        m_unpresented = d;
        return;
    }
    PixelBox& u = m_unpresented;
    const GLint x0 = std::min(u.x, d.x), y0 = std::min(u.y, d.y);
    const GLint x1 = std::max(u.x + u.w, d.x + d.w), y1 = std::max(u.y + u.h, d.y + d.h);
    u = {x0, y0, x1 - x0, y1 - y0};
}

// One box around the output's change, rather than its runs: each part shown costs the driver a
// wait for the drawing and a copy to the window on its own, which outweighs the pixels saved.
Renderer::PixelBox Renderer::present(int drawableWidth, int drawableHeight, bool keptLast) {
    if (!m_frame.outputFbo) throw std::logic_error("Renderer::present(): no frame has been drawn yet");
    const bool sameSize = drawableWidth == m_frame.width && drawableHeight == m_frame.height;
    const bool whole = !keptLast || m_unpresentedWhole;
    PixelBox box{0, 0, drawableWidth, drawableHeight};
    if (!whole) {
        // The output's box in the surface's pixels, rounded outward; scaled, with one output
        // pixel more on each side, which the linear filter reads into the surface's pixels
        // beside it.
        const PixelBox& b = m_unpresented;
        const double sx = static_cast<double>(drawableWidth) / m_frame.width;
        const double sy = static_cast<double>(drawableHeight) / m_frame.height;
        const int grow = sameSize || b.w == 0 || b.h == 0 ? 0 : 1;
        const int x0 = std::max(0, static_cast<int>(std::floor((b.x - grow) * sx)));
        const int y0 = std::max(0, static_cast<int>(std::floor((b.y - grow) * sy)));
        const int x1 = std::min(drawableWidth, static_cast<int>(std::ceil((b.x + b.w + grow) * sx)));
        const int y1 = std::min(drawableHeight, static_cast<int>(std::ceil((b.y + b.h + grow) * sy)));
        box = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    const int draws = m_unpresentedDraws;
    m_unpresentedWhole = false;
    m_unpresented = {};
    m_unpresentedDraws = 0;
    if (box.w == 0 || box.h == 0) return box;
    // The frame is in the surface already.
    if (m_intoSurface) return box;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_frame.outputTexture);
    // Pixel for pixel when the sizes agree; smoothly scaled where the surface is larger or smaller.
    const GLint filter = sameSize ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (whole) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(box.x, box.y, box.w, box.h);
    }
    // A frame drawn in part and smoothed changed only the pixels of the smoothing's reach: they
    // alone are copied into the back buffer, whose other pixels the box shows as they were.
    const bool byRegion = !whole && sameSize && draws == 1 && m_partial && m_wantedSamples == 0;
    if (byRegion) {
        const RegionPrograms& p = *m_regionPrograms;
        p.copy.use();
        glUniform1i(p.copyView, 0);
        drawRegion(m_reachDraw, p.copy, p.copyViewport, {0, 0, drawableWidth, drawableHeight});
    } else if (m_framesDrawn == 1) {
        presentAsPicture(drawableWidth, drawableHeight);
    } else {
        if (!m_presentProgram) {
            m_presentProgram = std::make_unique<GlProgram>(kPresentVertex, kPresentFragment, "present",
                                                           &m_programCache);
            m_presentOutput = m_presentProgram->uniformLocation("uPresented");
        }
        m_presentProgram->use();
        glUniform1i(m_presentOutput, 0);
        glBindVertexArray(m_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_BLEND);
    return box;
}

// The first frame's output goes to the window as a picture over the whole surface, drawn with
// the UI's picture program: the software rasterizer has built that program's code for the frame's
// own pictures already, where the present program's would be built first (about 4 ms more before
// the first frame is up). The picture times white is the picture: the same bytes as the present
// program, which later frames use for doing less for each pixel.
void Renderer::presentAsPicture(int drawableWidth, int drawableHeight) {
    const Vec2 surface(static_cast<float>(drawableWidth), static_cast<float>(drawableHeight));
    m_ui.resetInUse();
    m_ui.use(false, 0, true, surface);
    std::vector<float> v;
    const Mat4 identity(1.0f);
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    forEachQuadCorner([&](float x, float y) {
        pushUiVertex(v, identity, Vec2(x, y) * surface, {x, y}, white, {0, 0});
    });
    glBindVertexArray(m_uiVao);
    drawUiVertices(v);
}

bool Renderer::readPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
    if (!m_frame.outputFbo || !outputHoldsFrame()) return false;
    width = m_frame.width;
    height = m_frame.height;
    std::vector<unsigned char> raw(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame.outputFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&raw[static_cast<size_t>(height - 1 - y) * row], row, &rgba[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

Status Renderer::writePng(const std::string& path) {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h))
        return Failure{m_framesDrawn == 0 ? "Renderer::writePng(): no frame has been drawn yet"
                                          : "Renderer::writePng(): the last frame went straight to the window"};
    return writePngFile(path, w, h, rgba.data());
}

}  // namespace survexa::render
