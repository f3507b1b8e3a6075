// The renderer made and torn down, and one frame in order: the UI laid out, the 3D scene
// gathered, the frame's record compared with the last drawn one, then the drawing passes.
#include "render/renderer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "platform/engine.h"
#include "platform/rendering.h"

namespace survexa::render {

bool isSoftwareRasterizer(std::string_view glRenderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (glRenderer.find(name) != std::string_view::npos) return true;
    return false;
}

namespace {

std::string glRendererName() {
#ifdef __EMSCRIPTEN__
    // WebGL names itself, not the device; the device is behind the renderer info extension.
    char* device = reinterpret_cast<char*>(EM_ASM_INT({
        var info = GLctx.getExtension("WEBGL_debug_renderer_info");
        var name = info ? GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) : "";
        return name ? allocateUTF8(String(name)) : 0;
    }));
    if (device) {
        std::string name = std::string(device) + " (WebGL)";
        std::free(device);
        return name;
    }
#endif
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

int chooseSamples(int wanted, bool softwareRasterizer) {
    if (wanted != Renderer::kAutoSamples) return wanted;
    return softwareRasterizer ? 0 : 4;
}

}  // namespace

Renderer::Renderer(std::string pictureFolder, int samples, PicturePrefetch* prefetch, std::string programCacheFolder)
    : m_deviceName(glRendererName()),
      m_softwareRasterizer(isSoftwareRasterizer(m_deviceName)),
      m_programCache(std::move(programCacheFolder)),
      m_ui(&m_programCache),
      m_textures(std::move(pictureFolder), prefetch) {
    m_wantedSamples = chooseSamples(samples, m_softwareRasterizer);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    m_wantedSamples = std::clamp(m_wantedSamples, 0, static_cast<int>(maxSamples));
    glGenVertexArrays(1, &m_uiVao);
    glGenBuffers(1, &m_uiVbo);
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    const GLsizei stride = kUiFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glGenVertexArrays(1, &m_emptyVao);
    glBindVertexArray(0);
}

Renderer::~Renderer() {
    m_meshes.clear();
    if (m_uiVao) glDeleteVertexArrays(1, &m_uiVao);
    if (m_emptyVao) glDeleteVertexArrays(1, &m_emptyVao);
    if (m_uiVbo) glDeleteBuffers(1, &m_uiVbo);
    if (m_regionVao) glDeleteVertexArrays(1, &m_regionVao);
    if (m_regionVbo) glDeleteBuffers(1, &m_regionVbo);
    m_frame.release();
}

void Renderer::draw(Engine& engine) {
    Vec2 screen = engine.screen().size();
    int width = engine.screen().width(), height = engine.screen().height();
    if (width <= 0 || height <= 0)
        throw std::logic_error("Renderer::draw(): the screen has no pixels (" + std::to_string(width) + "x" +
                               std::to_string(height) + ")");
    ensureTargets(width, height);
    const PixelBox surface = std::exchange(m_surfaceOffered, PixelBox{});
    // The UI is laid out first: a page over the whole screen hides the 3D view and the UI below it.
    std::optional<size_t> cover = collectUi(engine, screen);
    m_cameras.clear();
    m_renderers.clear();
    if (!cover) gatherScene(engine);

    // A frame that would draw what the output holds already (the learner at rest, a page being
    // read) is not drawn again.
    recordFrame(screen, cover);
    auto meshesAsDrawn = [&] {
        for (size_t i = 0; i < m_renderers.size(); ++i)
            if (!(m_meshRecords[i] == m_lastMeshRecords[i])) return false;
        return true;
    };
    // Equal records have the same count of meshes, so the last frame's mesh records cover them.
    if (!m_redrawUnchanged && m_record == m_lastDrawn && meshesAsDrawn()) {
        ++m_framesReused;
        return;
    }
    placeCameras(screen);
    outlineMeshes(screen);
    const bool changed = findDamage();
    m_record.swap(m_lastDrawn);
    m_meshRecords.swap(m_lastMeshRecords);
    m_meshOutlines.swap(m_lastMeshOutlines);
    if (!changed) {
        ++m_framesReused;
        return;
    }
    ++m_framesDrawn;

    const bool multisampled = m_wantedSamples > 0;
    if ((multisampled || !cover) && !m_frame.viewFbo) createViewTarget();

    const bool intoView = multisampled || !cover;
    m_intoSurface = cover && m_framesDrawn == 1 && surface.w == width && surface.h == height;
    glBindFramebuffer(GL_FRAMEBUFFER, intoView ? m_frame.viewFbo : m_intoSurface ? 0 : m_frame.outputFbo);
    glViewport(0, 0, width, height);
    const PixelBox whole{0, 0, width, height};
    glDepthMask(GL_TRUE);
    // The view is smoothed by a pass of its own, whose edge marks go into the view's stencil.
    const bool smoothed = !multisampled && !cover;
    if (m_partial) {
        markRegions();
    } else {
        scissorTo(whole, whole);
        m_filledAs = cover ? nullptr : openingCamera();
        const Color opening = m_filledAs ? m_filledAs->clearColor : Color{0, 0, 0, 1};
        glClearColor(opening.r, opening.g, opening.b, 1);
        // That stencil is cleared here with the colour and the depth: the cameras leave it alone
        // in a frame drawn in full, and one clear of all three is cheaper than a second one of
        // the depth and stencil later.
        if (smoothed) {
            glStencilMask(0xff);
            glClearStencil(0);
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (smoothed ? GL_STENCIL_BUFFER_BIT : 0));
        if (smoothed) m_stencilled.reset(width, height);
    }
    maskTo(kViewBit);
    if (!cover) drawCameras(screen);
    if (smoothed) smoothView();  // leaves the output bound
    scissorTo(whole, m_outputDamage);
    maskTo(kRedrawBit);
    drawUi(screen, cover.value_or(0));
    drawCaption(screen);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    // The output's part drawn anew is known once the view's edges are marked.
    keepUnpresented();

    if (multisampled) resolveView();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The output holds no frame now: the next one is drawn in full.
    if (m_intoSurface) m_lastDrawn.clear();

    // Meshes no scene holds any more.
    std::erase_if(m_meshes, [](const auto& entry) { return entry.second->source.expired(); });
    trimPictures();
}

void Renderer::finish() { glFinish(); }

}  // namespace survexa::render
