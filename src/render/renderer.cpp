// Sections: framebuffers, meshes and cameras, UI (images, texts, buttons), caption, read-back.
#include "render/renderer.h"

#include <stb/stb_image_write.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/font.h"
#include "platform/rendering.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "render/shaders.h"

namespace survexa::render {

struct Renderer::GpuMesh {
    std::weak_ptr<Mesh> source;
    uint64_t serial = 0;  // new for every mesh uploaded: tells a new mesh at an old one's address
    uint32_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    ~GpuMesh() {
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
    }
};

namespace {

constexpr int kUiFloats = 10;  // position 2, uv 2, colour 4, local 2

}  // namespace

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

int chooseSamples(int wanted, const std::string& device) {
    if (wanted != Renderer::kAutoSamples) return wanted;
    return isSoftwareRasterizer(device) ? 0 : 4;
}

}  // namespace

Renderer::Renderer(std::string pictureFolder, int samples, PicturePrefetch* prefetch, std::string programCacheFolder)
    : m_deviceName(glRendererName()),
      m_programCache(std::move(programCacheFolder)),
      m_uiProgram(shaders::kUiVertex, shaders::kUiFragment, "UI", &m_programCache),
      m_textures(std::move(pictureFolder), prefetch) {
    m_wantedSamples = chooseSamples(samples, m_deviceName);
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
    m_frame.release();
}

// ---- framebuffers ----

namespace {

// Copies the colour of one framebuffer into another (0: the window's), scaled when the sizes differ.
void copyColor(GLuint from, GLuint to, int width, int height, int toWidth, int toHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, width, height, 0, 0, toWidth, toHeight, GL_COLOR_BUFFER_BIT,
                      toWidth == width && toHeight == height ? GL_NEAREST : GL_LINEAR);
}

}  // namespace

void Renderer::FrameTargets::release() {
    if (viewFbo) glDeleteFramebuffers(1, &viewFbo);
    if (outputFbo) glDeleteFramebuffers(1, &outputFbo);
    if (viewTexture) glDeleteTextures(1, &viewTexture);
    GLuint buffers[] = {viewColor, viewDepth, outputColor};
    glDeleteRenderbuffers(3, buffers);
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
    glGenRenderbuffers(1, &t.outputColor);
    glBindRenderbuffer(GL_RENDERBUFFER, t.outputColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.outputFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.outputColor);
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
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.viewDepth);
}

void Renderer::draw(Engine& engine) {
    Vec2 screen = engine.screen().size();
    int width = engine.screen().width(), height = engine.screen().height();
    ensureTargets(width, height);
    // The UI is laid out first: a page over the whole screen hides the 3D view and the UI below it.
    std::optional<size_t> cover = collectUi(engine, screen);
    m_cameras.clear();
    m_renderers.clear();
    if (!cover) gatherScene(engine);

    // A frame that would draw what the output holds already (the learner at rest, a page being
    // read) is not drawn again.
    recordFrame(screen, cover);
    if (!m_redrawUnchanged && m_record == m_lastDrawn) {
        ++m_framesReused;
        return;
    }
    m_record.swap(m_lastDrawn);
    ++m_framesDrawn;

    const bool multisampled = m_wantedSamples > 0;
    if ((multisampled || !cover) && !m_frame.viewFbo) createViewTarget();

    glBindFramebuffer(GL_FRAMEBUFFER, multisampled || !cover ? m_frame.viewFbo : m_frame.outputFbo);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!cover) drawCameras(screen);
    if (!multisampled && !cover) smoothView();  // leaves the output bound
    drawUi(screen, cover.value_or(0));
    drawCaption(screen);

    if (multisampled) copyColor(m_frame.viewFbo, m_frame.outputFbo, width, height, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Meshes no scene holds any more.
    std::erase_if(m_meshes, [](const auto& entry) { return entry.second->source.expired(); });
    trimPictures();
}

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

// Draws the single-sampled 3D view into the output with its edges smoothed.
void Renderer::smoothView() {
    if (!m_smoothProgram)
        m_smoothProgram = std::make_unique<GlProgram>(shaders::kSmoothVertex, shaders::kSmoothFragment, "edge smoothing",
                                                      &m_programCache);
    // The view is copied as it is; the pass then draws only the pixels it blends, and a block
    // of pixels that are all left alone ends its run early, even on a rasterizer that runs
    // every branch of a shader.
    glDisable(GL_SCISSOR_TEST);
    copyColor(m_frame.viewFbo, m_frame.outputFbo, m_frame.width, m_frame.height, m_frame.width, m_frame.height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frame.outputFbo);
    glViewport(0, 0, m_frame.width, m_frame.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    m_smoothProgram->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_frame.viewTexture);
    glUniform1i(m_smoothProgram->uniform("uView"), 0);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_BLEND);
}

void Renderer::present(int drawableWidth, int drawableHeight) {
    copyColor(m_frame.outputFbo, 0, m_frame.width, m_frame.height, drawableWidth, drawableHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::finish() { glFinish(); }

// ---- meshes and cameras ----

Renderer::GpuMesh& Renderer::gpuMesh(const std::shared_ptr<Mesh>& mesh) {
    auto& slot = m_meshes[mesh.get()];
    // A new mesh at the address of one that is gone starts afresh.
    if (slot && slot->source.expired()) slot.reset();
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        slot->source = mesh;
        slot->serial = ++m_meshSerial;
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ibo);
    }
    GpuMesh& gpu = *slot;
    if (gpu.version != mesh->version) {
        gpu.version = mesh->version;
        size_t n = mesh->positions.size();
        std::vector<float> data;
        data.reserve(n * 8);
        for (size_t i = 0; i < n; ++i) {
            Vec3 p = mesh->positions[i];
            Vec3 normal = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
            Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0);
            data.insert(data.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z, uv.x, uv.y});
        }
        std::vector<uint32_t> indices = mesh->indices;
        if (indices.empty())
            for (uint32_t i = 0; i < n; ++i) indices.push_back(i);
        // Indices past the vertices would read outside the buffer.
        std::erase_if(indices, [n](uint32_t i) { return i >= n; });
        indices.resize(indices.size() / 3 * 3);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glBindVertexArray(0);
        gpu.count = static_cast<GLsizei>(indices.size());
    }
    return gpu;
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

void Renderer::drawCameras(Vec2 screen) {
    if (!m_meshProgram)
        m_meshProgram = std::make_unique<GlProgram>(shaders::kMeshVertex, shaders::kMeshFragment, "mesh", &m_programCache);
    m_meshProgram->use();
    glUniform1i(m_meshProgram->uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    // Closed meshes show their outside only, which also keeps a transparent body to one layer.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    struct PixelBox {
        GLint x, y;
        GLsizei w, h;
    };
    auto box = [&](const Camera* camera) {
        Vec4 rect = camera->pixelRect(screen);
        return PixelBox{static_cast<GLint>(std::lround(rect.x)), static_cast<GLint>(std::lround(rect.y)),
                        static_cast<GLsizei>(std::lround(rect.z)), static_cast<GLsizei>(std::lround(rect.w))};
    };
    // What is left of a camera's rectangle once the later cameras that clear a band of its full
    // width at its top or bottom have drawn over it (the scene camera under the telescope view).
    // Nothing is left when a later camera clears the whole rectangle: the camera is skipped.
    auto shownPart = [&](size_t index, PixelBox part) {
        for (size_t later = index + 1; later < m_cameras.size(); ++later) {
            if (m_cameras[later]->clearFlags != ClearFlags::Color) continue;
            PixelBox over = box(m_cameras[later]);
            if (over.w <= 0 || over.h <= 0 || over.x > part.x || over.x + over.w < part.x + part.w) continue;
            GLint top = part.y + part.h, overTop = over.y + over.h;
            if (over.y <= part.y && overTop > part.y) {
                part.h = std::max(0, top - overTop);
                part.y = std::min(overTop, top);
            } else if (overTop >= top && over.y < top) {
                part.h = std::max(0, over.y - part.y);
            }
        }
        return part;
    };

    for (size_t index = 0; index < m_cameras.size(); ++index) {
        Camera* camera = m_cameras[index];
        Vec4 rect = camera->pixelRect(screen);
        PixelBox own = box(camera);
        GLint x = own.x, y = own.y;
        GLsizei w = own.w, h = own.h;
        if (w <= 0 || h <= 0) continue;
        PixelBox shown = shownPart(index, own);
        if (shown.h <= 0) continue;
        glViewport(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glDepthMask(GL_TRUE);
        if (camera->clearFlags == ClearFlags::Color) {
            Color c = camera->clearColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (camera->clearFlags == ClearFlags::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        // Only the part that stays in view is drawn.
        glScissor(shown.x, shown.y, shown.w, shown.h);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);

        Mat4 view = camera->viewMatrix();
        Mat4 viewProjection = camera->projectionMatrix(rect.z / std::max(rect.w, 1.0f)) * view;
        Vec3 eye = camera->object().transform.worldPosition();
        glUniformMatrix4fv(m_meshProgram->uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
        glUniform3f(m_meshProgram->uniform("uCameraPosition"), eye.x, eye.y, eye.z);

        m_opaque.clear();
        m_transparent.clear();
        for (MeshRenderer* r : m_renderers) {
            if (!camera->draws(r->object().layer)) continue;
            Mat4 model = r->object().transform.worldMatrix();
            float depth = (view * model[3]).z;
            if (r->material->transparent()) {
                if (r->material->color.a <= 0.0f) continue;
                m_transparent.push_back({r, model, depth});
            } else {
                m_opaque.push_back({r, model, depth});
            }
        }
        // Opaque nearest first, so that the depth test spares the pixels behind them; they
        // replace what is below, so they need no blending. Transparent farthest first.
        std::stable_sort(m_opaque.begin(), m_opaque.end(), [](const MeshItem& a, const MeshItem& b) { return a.depth > b.depth; });
        std::stable_sort(m_transparent.begin(), m_transparent.end(),
                         [](const MeshItem& a, const MeshItem& b) { return a.depth < b.depth; });
        glDisable(GL_BLEND);
        for (const MeshItem& item : m_opaque) drawMesh(item);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        for (const MeshItem& item : m_transparent) drawMesh(item);
        glDepthMask(GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
    }
    glEnable(GL_BLEND);
    glBindVertexArray(0);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
}

void Renderer::drawMesh(const MeshItem& item) {
    const Material& m = *item.renderer->material;
    GpuMesh& gpu = gpuMesh(item.renderer->mesh);
    if (gpu.count == 0) return;
    glm::mat3 linear(item.model);
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A mirroring scale turns the winding of the triangles around.
    glFrontFace(glm::determinant(linear) < 0 ? GL_CW : GL_CCW);
    glUniformMatrix4fv(m_meshProgram->uniform("uModel"), 1, GL_FALSE, &item.model[0][0]);
    glUniformMatrix3fv(m_meshProgram->uniform("uNormalMatrix"), 1, GL_FALSE, &normalMatrix[0][0]);
    glUniform4f(m_meshProgram->uniform("uColor"), m.color.r, m.color.g, m.color.b, std::clamp(m.color.a, 0.0f, 1.0f));
    glUniform3f(m_meshProgram->uniform("uEmission"), m.emission.r, m.emission.g, m.emission.b);
    glUniform1f(m_meshProgram->uniform("uSpecular"), m.specular);
    glUniform1f(m_meshProgram->uniform("uShininess"), m.shininess);
    glUniform1i(m_meshProgram->uniform("uLit"), m.shading == Shading::Lit ? 1 : 0);
    bool textured = !m.texture.empty();
    glUniform1i(m_meshProgram->uniform("uTextured"), textured ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, textured ? m_textures.picture(m.texture).id : m_textures.white().id);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
}

// ---- UI ----

namespace {

void pushVertex(std::vector<float>& out, const Mat4& transform, Vec2 position, Vec2 uv, const Color& color, Vec2 local) {
    Vec4 p = transform * Vec4(position, 0.0f, 1.0f);
    out.insert(out.end(), {p.x, p.y, uv.x, uv.y, color.r, color.g, color.b, color.a, local.x, local.y});
}

Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void Renderer::drawUiVertices(const std::vector<float>& vertices) {
    if (vertices.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / kUiFloats));
}

Color Renderer::buttonTint(Engine& engine, Object& object) {
    const Button* button = object.get<Button>();
    const ColorBlock& block = button->colors;
    const UiSystem& ui = engine.ui();
    Color target;
    if (!button->interactable) target = block.disabledColor;
    else if (ui.pressedReceiver() == &object && engine.input().pointerHeld()) target = block.pressedColor;
    else if (ui.hoveredReceiver() == &object && engine.input().hasHover()) target = block.highlightedColor;
    else target = block.normalColor;
    Color scaled{std::min(target.r * block.colorMultiplier, 1.0f), std::min(target.g * block.colorMultiplier, 1.0f),
                 std::min(target.b * block.colorMultiplier, 1.0f), std::min(target.a * block.colorMultiplier, 1.0f)};
    const double now = engine.time().time;
    auto [it, fresh] = m_fades.try_emplace(&object);
    ButtonFade& fade = it->second;
    if (fresh) fade = {scaled, scaled, scaled, now, 0};
    if (!(fade.to == scaled)) {
        fade.from = fade.current;
        fade.to = scaled;
        // The change came in the frame just ended: the fade has run for that frame already.
        fade.start = now - engine.time().deltaTime;
        fade.duration = block.fadeDuration;
    }
    float t = fade.duration > 0 ? std::min(static_cast<float>((now - fade.start) / fade.duration), 1.0f) : 1.0f;
    fade.current = lerp(fade.from, fade.to, t);
    return fade.current;
}

// Tints belong to the objects of one scene visit. The pictures of the last visit are let go, so
// that a long session holds only those of the scene in view.
void Renderer::forgetWhatBelongsToAnotherScene(Engine& engine) {
    m_textures.setClock(engine.time().time);
    if (engine.sceneLoads() != m_visitLoads) {
        m_fades.clear();
        // The first visit is of the scene the pictures were decoded ahead for.
        if (m_visitLoads >= 0) m_textures.forgetPictures();
        m_visitLoads = engine.sceneLoads();
    }
}

// Laying the UI out tints the buttons as drawing would.
void Renderer::followTints(Engine& engine) {
    collectUi(engine, engine.screen().size());
    trimPictures();
}

// The introductions page through several large pictures: those drawn least recently are let go
// once the loaded ones pass about two full-screen pictures, so that paging back one page costs
// nothing and a long introduction does not hold all of its pictures.
void Renderer::trimPictures() {
    constexpr size_t kPictureBudget = 8u << 20;
    m_textures.trimPictures(kPictureBudget);
}

std::optional<size_t> Renderer::collectUi(Engine& engine, Vec2 screen) {
    forgetWhatBelongsToAnotherScene(engine);
    m_uiDraws.clear();
    m_uiVertices.clear();
    for (Object* canvas : engine.ui().canvases())
        if (canvas->visible()) collectUiObject(engine, *canvas, Mat4(1.0f), screen);
    for (size_t i = m_uiDraws.size(); i-- > 0;)
        if (m_uiDraws[i].coversScreen) return i;
    return std::nullopt;
}

void Renderer::collectUiObject(Engine& engine, Object& object, const Mat4& parentTransform, Vec2 screen) {
    if (!object.activeSelf()) return;
    Mat4 transform = parentTransform;
    const UiRect* layout = object.get<UiRect>();
    Rect rect = engine.ui().screenRect(object);
    if (layout) {
        // Scale and rotation of the object turn its rectangle about its pivot.
        const Transform& t = object.transform;
        if (t.localScale != Vec3(1.0f) || t.localRotation != Quat(1, 0, 0, 0)) {
            Vec3 pivot(rect.x + layout->pivot.x * rect.width, rect.y + layout->pivot.y * rect.height, 0);
            transform = transform * glm::translate(Mat4(1.0f), pivot) * glm::mat4_cast(t.localRotation) *
                        glm::scale(Mat4(1.0f), Vec3(t.localScale.x, t.localScale.y, 1.0f)) *
                        glm::translate(Mat4(1.0f), -pivot);
        }
    }
    auto vertexCount = [&] { return static_cast<GLint>(m_uiVertices.size() / kUiFloats); };
    if (layout && rect.width > 0 && rect.height > 0) {
        if (Image* image = object.get<Image>()) {
            Color color = image->color;
            if (object.get<Button>()) color = color * buttonTint(engine, object);
            if (color.a > 0.0f) {
                Rect area = rect;
                const Texture* texture = image->picture.empty() ? nullptr : &m_textures.picture(image->picture);
                if (texture && image->preserveAspect && texture->width > 0 && texture->height > 0) {
                    float aspect = static_cast<float>(texture->width) / static_cast<float>(texture->height);
                    if (area.width / area.height > aspect) {
                        float w = area.height * aspect;
                        area.x += (area.width - w) * 0.5f;
                        area.width = w;
                    } else {
                        float h = area.width / aspect;
                        area.y += (area.height - h) * 0.5f;
                        area.height = h;
                    }
                }
                float scale = engine.ui().scaleOf(object);
                Vec2 half(area.width * 0.5f, area.height * 0.5f);
                int shape = static_cast<int>(image->shape);
                float radius = std::min(image->cornerRadius * scale, std::min(half.x, half.y));
                UiDraw draw;
                draw.shape = shape == 1 && radius <= 0 ? 0 : shape;
                draw.textured = texture != nullptr;
                draw.halfSize = half;
                draw.radius = radius;
                draw.ringInner = std::min(half.x, half.y) * (1.0f - std::clamp(image->ringWidth, 0.0f, 1.0f));
                const Texture& used = texture ? *texture : m_textures.white();
                draw.texture = used.id;
                draw.textureSerial = used.serial;
                draw.first = vertexCount();
                Vec2 low(area.x, area.y), high(area.x + area.width, area.y + area.height);
                // Pictures are stored top row first.
                auto corner = [&](float cx, float cy) {
                    Vec2 p(cx ? high.x : low.x, cy ? high.y : low.y);
                    pushVertex(m_uiVertices, transform, p, {cx, 1.0f - cy}, color, p - (low + half));
                };
                corner(0, 0); corner(1, 0); corner(1, 1);
                corner(1, 1); corner(0, 1); corner(0, 0);
                draw.count = vertexCount() - draw.first;
                // A plain opaque rectangle, not turned or scaled, over the whole screen.
                draw.coversScreen = draw.shape == 0 && !texture && color.a >= 1.0f && transform == Mat4(1.0f) &&
                                    low.x <= 0 && low.y <= 0 && high.x >= screen.x && high.y >= screen.y;
                m_uiDraws.push_back(draw);
            }
        }
        if (Text* text = object.get<Text>()) {
            const auto& mesh = text->mesh();
            if (!mesh.empty()) {
                float scale = engine.ui().scaleOf(object);
                UiDraw draw;
                draw.mode = 1;
                draw.texture = m_textures.glyphAtlas().id;
                draw.textureSerial = m_textures.glyphAtlas().serial;
                draw.first = vertexCount();
                for (const UiVertex& vertex : mesh) {
                    Vec2 p(rect.x + vertex.position.x * scale, rect.y + vertex.position.y * scale);
                    pushVertex(m_uiVertices, transform, p, vertex.uv, vertex.color, Vec2(0));
                }
                draw.count = vertexCount() - draw.first;
                m_uiDraws.push_back(draw);
            }
        }
    }
    for (const auto& child : object.children()) collectUiObject(engine, *child, transform, screen);
}

void Renderer::drawUi(Vec2 screen, size_t firstShown) {
    m_uiProgram.use();
    glUniform2f(m_uiProgram.uniform("uScreen"), screen.x, screen.y);
    glUniform1i(m_uiProgram.uniform("uTexture"), 0);
    glUniform1i(m_uiProgram.uniform("uAtlas"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_textures.glyphAtlas().id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_textures.white().id);
    glBindVertexArray(m_uiVao);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    if (firstShown < m_uiDraws.size()) {
        // The whole frame's UI in one upload.
        glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_uiVertices.size() * sizeof(float)), m_uiVertices.data(),
                     GL_STREAM_DRAW);
    }
    for (size_t i = firstShown; i < m_uiDraws.size(); ++i) {
        const UiDraw& draw = m_uiDraws[i];
        glUniform1i(m_uiProgram.uniform("uMode"), draw.mode);
        if (draw.mode == 0) {
            glUniform1i(m_uiProgram.uniform("uShape"), draw.shape);
            glUniform1i(m_uiProgram.uniform("uTextured"), draw.textured ? 1 : 0);
            glUniform2f(m_uiProgram.uniform("uHalfSize"), draw.halfSize.x, draw.halfSize.y);
            glUniform1f(m_uiProgram.uniform("uRadius"), draw.radius);
            glUniform1f(m_uiProgram.uniform("uRingInner"), draw.ringInner);
            glBindTexture(GL_TEXTURE_2D, draw.texture);
        }
        glDrawArrays(GL_TRIANGLES, draw.first, draw.count);
    }
    glBindVertexArray(0);
}

// ---- caption ----

void Renderer::drawCaption(Vec2 screen) {
    if (m_caption.empty()) return;
    const Font& font = Font::shared();
    float size = std::round(std::min(screen.x, screen.y) / 540.0f * 17.0f);
    std::u16string units = toUtf16(m_caption);
    float width = 0;
    for (char16_t c : units) width += font.glyph(c, size, FontFace::Bold).advance;
    float padX = size * 0.9f, padY = size * 0.3f;
    float boxW = width + 2 * padX, boxH = font.lineHeight(size) + 2 * padY;
    Vec2 low((screen.x - boxW) * 0.5f, screen.y - boxH - 3.0f);
    Color box{0.05f, 0.07f, 0.12f, 0.72f};

    glUniform1i(m_uiProgram.uniform("uMode"), 0);
    glUniform1i(m_uiProgram.uniform("uShape"), 1);
    glUniform1i(m_uiProgram.uniform("uTextured"), 0);
    glUniform2f(m_uiProgram.uniform("uHalfSize"), boxW * 0.5f, boxH * 0.5f);
    glUniform1f(m_uiProgram.uniform("uRadius"), boxH * 0.5f);
    glBindVertexArray(m_uiVao);
    glBindTexture(GL_TEXTURE_2D, m_textures.white().id);
    std::vector<float> v;
    Mat4 identity(1.0f);
    Vec2 centre = low + Vec2(boxW, boxH) * 0.5f;
    auto corner = [&](float cx, float cy) {
        Vec2 p(low.x + cx * boxW, low.y + cy * boxH);
        pushVertex(v, identity, p, {0, 0}, box, p - centre);
    };
    corner(0, 0); corner(1, 0); corner(1, 1);
    corner(1, 1); corner(0, 1); corner(0, 0);
    drawUiVertices(v);

    v.clear();
    float pen = low.x + padX;
    float baseline = low.y + padY - font.descent(size);
    Color ink{1.0f, 0.80f, 0.30f, 1};
    for (char16_t c : units) {
        GlyphQuad q = font.glyph(c, size, FontFace::Bold);
        if (q.visible) {
            auto at = [&](float gx, float gy, float u, float vv) {
                pushVertex(v, identity, {pen + gx, baseline + gy}, {u, vv}, ink, Vec2(0));
            };
            at(q.x0, q.y1, q.u0, q.v1); at(q.x1, q.y1, q.u1, q.v1); at(q.x1, q.y0, q.u1, q.v0);
            at(q.x1, q.y0, q.u1, q.v0); at(q.x0, q.y0, q.u0, q.v0); at(q.x0, q.y1, q.u0, q.v1);
        }
        pen += q.advance;
    }
    glUniform1i(m_uiProgram.uniform("uMode"), 1);  // the atlas is on unit 1 since drawUi
    drawUiVertices(v);
    glBindVertexArray(0);
}

// ---- read-back ----

bool Renderer::readPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
    if (!m_frame.outputFbo) return false;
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

bool Renderer::writePng(const std::string& path, std::string& why) {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h)) {
        why = "no frame has been drawn yet";
        return false;
    }
    // Light compression: screenshots are written often (tests, the demo) and read once.
    stbi_write_png_compression_level = 3;
    stbi_write_force_png_filter = 1;  // one filter for every row instead of trying all five
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        why = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace survexa::render
