#include "render/renderer_programs.h"

#include "render/shaders.h"

namespace survexa::render {

UiProgram::UiProgram(ProgramCache* cache)
    : program(shaders::kUiVertex, shaders::kUiFragment, "UI", cache),
      screen(program.uniformLocation("uScreen")),
      texture(program.uniformLocation("uTexture")),
      atlas(program.uniformLocation("uAtlas")),
      mode(program.uniformLocation("uMode")),
      shape(program.uniformLocation("uShape")),
      textured(program.uniformLocation("uTextured")),
      halfSize(program.uniformLocation("uHalfSize")),
      radius(program.uniformLocation("uRadius")),
      ringInner(program.uniformLocation("uRingInner")) {}

MeshProgram::MeshProgram(ProgramCache* cache)
    : program(shaders::kMeshVertex, shaders::kMeshFragment, "mesh", cache),
      viewProjection(program.uniformLocation("uViewProjection")),
      cameraPosition(program.uniformLocation("uCameraPosition")),
      model(program.uniformLocation("uModel")),
      normalMatrix(program.uniformLocation("uNormalMatrix")),
      color(program.uniformLocation("uColor")),
      emission(program.uniformLocation("uEmission")),
      specular(program.uniformLocation("uSpecular")),
      shininess(program.uniformLocation("uShininess")),
      lit(program.uniformLocation("uLit")),
      textured(program.uniformLocation("uTextured")),
      texture(program.uniformLocation("uTexture")) {}

SmoothProgram::SmoothProgram(ProgramCache* cache)
    : program(shaders::kSmoothVertex, shaders::kSmoothFragment, "edge smoothing", cache),
      view(program.uniformLocation("uView")) {}

}  // namespace survexa::render
