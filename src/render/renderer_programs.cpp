/*
 * Builds the shader variants that the renderer draws with and keeps track of which one GL has in
 * use. A constructor puts a block of #define lines into the shared shader text, compiles that as
 * one variant, and looks up its uniform locations. The two use() methods turn a kind of draw into
 * an array slot, fill the slot on first demand, and then send only the state that program lacks.
 * They trust m_current, so whoever puts another program in use must call resetInUse() before the
 * next use().
 */
#include "render/renderer_programs.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "render/shaders.h"

namespace survexa::render {
namespace {

struct Uniform {
    GLint* location;
    const char* name;
};

void resolve(const GlProgram& program, std::initializer_list<Uniform> uniforms) {
    for (const Uniform& u : uniforms) *u.location = program.uniformLocation(u.name);
}

// `source` with `defines` after its first line (the version, which must come first).
std::string withDefines(std::string_view source, const std::string& defines) {
    // Without a newline find() gives npos, and adding 1 wraps to 0, so the defines would go in
    // front of the whole source.
    const size_t end = source.find('\n') + 1;
    return std::string(source.substr(0, end)) + defines + std::string(source.substr(end));
}

std::string define(const char* name, int value) {
    return std::string("#define ") + name + " " + std::to_string(value) + "\n";
}

// Binds a program's sampler to a texture unit; leaves the program in use.
void bindSampler(const GlProgram& program, const char* name, GLint unit) {
    program.use();
    glUniform1i(program.uniformLocation(name), unit);
}

// Texture coordinates serve glyphs and pictures alike; the local position is needed only by shapes
// other than the plain rectangle, and never by glyphs.
std::string uiDefines(bool glyphs, int shape, bool textured) {
    return define("UI_GLYPHS", glyphs ? 1 : 0) + define("UI_SHAPE", shape) + define("UI_TEXTURED", textured ? 1 : 0) +
           define("UI_UV", glyphs || textured ? 1 : 0) + define("UI_LOCAL", !glyphs && shape != 0 ? 1 : 0);
}

std::string meshDefines(bool lit, bool textured, bool highlights) {
    return define("MESH_LIT", lit ? 1 : 0) + define("MESH_TEXTURED", textured ? 1 : 0) +
           define("MESH_HIGHLIGHTS", highlights ? 1 : 0);
}

}  // namespace

// The strings behind c_str() live only until the program member is constructed.
UiProgram::UiProgram(ProgramCache* cache, bool glyphs, int shape, bool textured)
    : program(withDefines(shaders::kUiVertex, uiDefines(glyphs, shape, textured)).c_str(),
              withDefines(shaders::kUiFragment, uiDefines(glyphs, shape, textured)).c_str(), "UI", cache) {
    resolve(program,
            {{&screen, "uScreen"}, {&halfSize, "uHalfSize"}, {&radius, "uRadius"}, {&ringInner, "uRingInner"}});
    if (glyphs) bindSampler(program, "uAtlas", 1);
    if (textured) bindSampler(program, "uTexture", 0);
}

const UiProgram& UiPrograms::use(bool glyphs, int shape, bool textured, Vec2 screen) {
    // Glyphs take slot 0 whatever the other arguments; a textured ring gives 1 + 3 * 2 + 1 = 8,
    // the last of the nine. at() throws for a shape beyond that.
    const size_t index = glyphs ? 0 : 1 + static_cast<size_t>(shape) * 2 + (textured ? 1 : 0);
    std::unique_ptr<UiProgram>& slot = m_programs.at(index);
    if (!slot) slot = std::make_unique<UiProgram>(m_cache, glyphs, glyphs ? 0 : shape, !glyphs && textured);
    // A program just made is never m_current, so it is put in use here whatever its constructor
    // left bound.
    if (slot.get() != m_current) {
        slot->program.use();
        m_current = slot.get();
    }
    // A uniform stays with its program, so each program remembers its own size; the initial -1
    // makes the first use send it. glUniform acts on the program in use, hence after the switch
    // above.
    if (slot->screenSize != screen) {
        glUniform2f(slot->screen, screen.x, screen.y);
        slot->screenSize = screen;
    }
    return *slot;
}

MeshProgram::MeshProgram(ProgramCache* cache, bool lit, bool textured, bool highlights)
    : program(withDefines(shaders::kMeshVertex, meshDefines(lit, textured, highlights)).c_str(),
              withDefines(shaders::kMeshFragment, meshDefines(lit, textured, highlights)).c_str(), "mesh", cache) {
    resolve(program, {{&viewProjection, "uViewProjection"},
                      {&cameraPosition, "uCameraPosition"},
                      {&model, "uModel"},
                      {&normalMatrix, "uNormalMatrix"},
                      {&color, "uColor"},
                      {&emission, "uEmission"},
                      {&specular, "uSpecular"},
                      {&shininess, "uShininess"}});
    if (textured) bindSampler(program, "uTexture", 0);
}

void MeshPrograms::setCamera(const Mat4& viewProjection, Vec3 eye) {
    m_viewProjection = viewProjection;
    m_eye = eye;
    // The new number makes every program's camera stale, and each gets the new one when next used.
    // Counting from 1 keeps it apart from the 0 of a program never given a camera.
    ++m_camera;
    m_current = nullptr;
}

const MeshProgram& MeshPrograms::use(bool lit, bool textured, bool highlights) {
    // Unlit materials ignore highlights and share slots 0 and 1; lit, highlighted and textured
    // gives 2 + 2 + 1 = 5.
    const size_t index = lit ? 2 + (highlights ? 2 : 0) + (textured ? 1 : 0) : (textured ? 1 : 0);
    std::unique_ptr<MeshProgram>& slot = m_programs.at(index);
    if (!slot) slot = std::make_unique<MeshProgram>(m_cache, lit, textured, lit && highlights);
    if (slot.get() != m_current) {
        slot->program.use();
        m_current = slot.get();
    }
    if (slot->camera != m_camera) {
        glUniformMatrix4fv(slot->viewProjection, 1, GL_FALSE, &m_viewProjection[0][0]);
        glUniform3f(slot->cameraPosition, m_eye.x, m_eye.y, m_eye.z);
        slot->camera = m_camera;
    }
    return *slot;
}

// The samplers are not set here: smoothView() points both at unit 0 before it draws.
SmoothProgram::SmoothProgram(ProgramCache* cache)
    : edges(shaders::kRegionVertex, shaders::kEdgeFragment, "edge finding", cache),
      program(shaders::kRegionVertex, shaders::kSmoothFragment, "edge smoothing", cache) {
    resolve(edges, {{&edgesViewport, "uViewport"}, {&edgesView, "uEdgeView"}});
    resolve(program, {{&viewport, "uViewport"}, {&view, "uView"}});
}

// Shares the edge-finding fragment shader with SmoothProgram, so both markings judge a pixel by
// the same code.
LineMarkProgram::LineMarkProgram(ProgramCache* cache)
    : program(shaders::kMarkLineVertex, shaders::kEdgeFragment, "edge finding along lines", cache) {
    resolve(program, {{&model, "uModel"}, {&viewProjection, "uViewProjection"}, {&view, "uEdgeView"}});
}

}  // namespace survexa::render
