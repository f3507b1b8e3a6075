#include "render/renderer_programs.h"

#include <initializer_list>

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

}  // namespace

UiProgram::UiProgram(ProgramCache* cache) : program(shaders::kUiVertex, shaders::kUiFragment, "UI", cache) {
    resolve(program, {{&screen, "uScreen"},
                      {&texture, "uTexture"},
                      {&atlas, "uAtlas"},
                      {&mode, "uMode"},
                      {&shape, "uShape"},
                      {&textured, "uTextured"},
                      {&halfSize, "uHalfSize"},
                      {&radius, "uRadius"},
                      {&ringInner, "uRingInner"}});
}

MeshProgram::MeshProgram(ProgramCache* cache) : program(shaders::kMeshVertex, shaders::kMeshFragment, "mesh", cache) {
    resolve(program, {{&viewProjection, "uViewProjection"},
                      {&cameraPosition, "uCameraPosition"},
                      {&model, "uModel"},
                      {&normalMatrix, "uNormalMatrix"},
                      {&color, "uColor"},
                      {&emission, "uEmission"},
                      {&specular, "uSpecular"},
                      {&shininess, "uShininess"},
                      {&lit, "uLit"},
                      {&textured, "uTextured"},
                      {&texture, "uTexture"}});
}

SmoothProgram::SmoothProgram(ProgramCache* cache)
    : edges(shaders::kSmoothVertex, shaders::kEdgeFragment, "edge finding", cache),
      program(shaders::kSmoothVertex, shaders::kSmoothFragment, "edge smoothing", cache) {
    resolve(edges, {{&edgesView, "uEdgeView"}});
    resolve(program, {{&view, "uView"}});
}

}  // namespace survexa::render
