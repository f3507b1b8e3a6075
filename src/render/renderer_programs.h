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
    GLint screen, texture, atlas, mode, shape, textured, halfSize, radius, ringInner;
};

// Meshes lit or unlit, as one camera sees them.
struct MeshProgram {
    explicit MeshProgram(ProgramCache* cache);
    GlProgram program;
    GLint viewProjection, cameraPosition, model, normalMatrix, color, emission, specular, shininess, lit, textured,
        texture;
};

// The pass that smooths the edges of a single-sampled 3D view.
struct SmoothProgram {
    explicit SmoothProgram(ProgramCache* cache);
    GlProgram program;
    GLint view;
};

}  // namespace survexa::render
