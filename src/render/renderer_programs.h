#pragma once
// The renderer's shader programs, each with the locations of its uniforms, resolved once when
// the program is made. The UI and the meshes have a program for each kind of draw, each doing
// only that kind's work: a software rasterizer runs every branch of a shader for every pixel, so
// one shader for all kinds costs every pixel the dearest kind's work. Each is made when a frame
// first draws its kind.
#include <array>
#include <memory>

#include "platform/math.h"
#include "render/gl_program.h"

namespace survexa::render {

class ProgramCache;

// The UI program of one kind of draw: quads in screen pixels, shaped and textured per pixel.
struct UiProgram {
    UiProgram(ProgramCache* cache, bool glyphs, int shape, bool textured);
    GlProgram program;
    GLint screen = -1, halfSize = -1, radius = -1, ringInner = -1;
    Vec2 screenSize{-1.0f};  // the screen size the program was given last
};

// Images, texts and the caption.
class UiPrograms {
public:
    explicit UiPrograms(ProgramCache* cache) : m_cache(cache) {}
    // Puts in use the program for glyphs (`glyphs`; the atlas on unit 1), or else for a colour in
    // `shape` (0 rectangle, 1 rounded, 2 circle, 3 ring), times the picture on unit 0 when
    // `textured`, with the screen of `screen` pixels.
    const UiProgram& use(bool glyphs, int shape, bool textured, Vec2 screen);
    // Forgets which program is in use (another program was used since).
    void resetInUse() { m_current = nullptr; }

private:
    ProgramCache* m_cache;
    std::array<std::unique_ptr<UiProgram>, 9> m_programs;  // glyphs, then shape by textured
    const UiProgram* m_current = nullptr;
};

// The mesh program of one kind of material.
struct MeshProgram {
    MeshProgram(ProgramCache* cache, bool lit, bool textured, bool highlights);
    GlProgram program;
    GLint viewProjection = -1, cameraPosition = -1, model = -1, normalMatrix = -1, color = -1, emission = -1,
          specular = -1, shininess = -1;
    unsigned long camera = 0;  // the camera it was given last, as MeshPrograms counts them
};

// Meshes lit or unlit, textured or not, as one camera sees them.
class MeshPrograms {
public:
    explicit MeshPrograms(ProgramCache* cache) : m_cache(cache) {}
    // The camera the next meshes are seen by.
    void setCamera(const Mat4& viewProjection, Vec3 eye);
    // Puts in use the program for a material lit or not, textured (the picture on unit 0) or not,
    // with highlights or not (where its specular strength is 0 they add nothing), given the camera.
    const MeshProgram& use(bool lit, bool textured, bool highlights);
    // Forgets which program is in use (another program was used since).
    void resetInUse() { m_current = nullptr; }

private:
    ProgramCache* m_cache;
    std::array<std::unique_ptr<MeshProgram>, 6> m_programs;  // unlit by textured, lit by highlights by textured
    const MeshProgram* m_current = nullptr;
    unsigned long m_camera = 0;
    Mat4 m_viewProjection{1.0f};
    Vec3 m_eye{0.0f};
};

// The pass that smooths the edges of a single-sampled 3D view, and the one before it that marks
// the pixels on an edge, each drawn as a region's rectangles.
struct SmoothProgram {
    explicit SmoothProgram(ProgramCache* cache);
    GlProgram edges, program;
    GLint edgesViewport = -1, edgesView = -1, viewport = -1, view = -1;
};

// The marking drawn along the sides of a mesh's triangles and at their ends, made when a frame
// first marks so.
struct LineMarkProgram {
    explicit LineMarkProgram(ProgramCache* cache);
    GlProgram program;
    GLint model = -1, viewProjection = -1, view = -1;
};

}  // namespace survexa::render
