#pragma once
// The renderer's shader programs, each with the locations of its uniforms, resolved once when
// the program is made.
#include "render/gl_program.h"

namespace survexa::render {

class ProgramCache;

// Images, texts and the caption: quads in screen pixels, shaped and textured per pixel.
struct UiProgram {
    explicit UiProgram(ProgramCache* cache);
    GlProgram program;
    GLint screen = -1, texture = -1, atlas = -1, mode = -1, shape = -1, textured = -1, halfSize = -1, radius = -1,
          ringInner = -1;
};

// Meshes lit or unlit, as one camera sees them.
struct MeshProgram {
    explicit MeshProgram(ProgramCache* cache);
    GlProgram program;
    GLint viewProjection = -1, cameraPosition = -1, model = -1, normalMatrix = -1, color = -1, emission = -1,
          specular = -1, shininess = -1, lit = -1, textured = -1, texture = -1;
};

// The pass that smooths the edges of a single-sampled 3D view, and the one before it that marks
// the pixels on an edge.
struct SmoothProgram {
    explicit SmoothProgram(ProgramCache* cache);
    GlProgram edges, program;
    GLint edgesView = -1, view = -1;
};

}  // namespace survexa::render
