#pragma once
// The renderer's shaders, OpenGL ES 3.0.

namespace survexa::render::shaders {

// 3D objects: a key light from the upper left, a cool fill light from the opposite side, a sky
// and ground ambient, Blinn-Phong highlights; unlit materials show their colour as it is.
// The variants: MESH_LIT (lit or unlit), MESH_TEXTURED (the colour times the picture), and, for
// the fragment shader, MESH_HIGHLIGHTS (0 where the material's specular strength is 0, whose
// highlights add nothing), each 1 unless defined before. A software rasterizer runs every branch
// of a shader for every pixel: each kind of material gets a program that does only its own work,
// and declares only what it uses.
inline constexpr const char* kMeshVertex = R"(#version 300 es
#ifndef MESH_LIT
#define MESH_LIT 1
#endif
#ifndef MESH_TEXTURED
#define MESH_TEXTURED 1
#endif
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
#if MESH_LIT
layout(location = 1) in vec3 aNormal;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
#endif
#if MESH_TEXTURED
layout(location = 2) in vec2 aUv;
out vec2 vUv;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
#if MESH_LIT
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
#endif
#if MESH_TEXTURED
    vUv = aUv;
#endif
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 300 es
#ifndef MESH_LIT
#define MESH_LIT 1
#endif
#ifndef MESH_TEXTURED
#define MESH_TEXTURED 1
#endif
#ifndef MESH_HIGHLIGHTS
#define MESH_HIGHLIGHTS 1
#endif
precision highp float;
uniform vec4 uColor;
uniform vec3 uEmission;
#if MESH_LIT
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uCameraPosition;
#endif
#if MESH_TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if MESH_LIT
#if MESH_HIGHLIGHTS
uniform float uSpecular;
uniform float uShininess;
#endif
#endif
out vec4 fragColor;
const vec3 kKeyRaw = vec3(-0.48, 0.77, -0.42);
const vec3 kKeyColor = vec3(1.0, 0.96, 0.90);
const vec3 kFillRaw = vec3(0.62, 0.31, 0.72);
const vec3 kFillColor = vec3(0.50, 0.56, 0.68);
void main() {
    vec4 base = uColor;
#if MESH_TEXTURED
    base *= texture(uTexture, vUv);
#endif
    vec3 rgb = base.rgb;
#if MESH_LIT
    vec3 keyDirection = normalize(kKeyRaw);
    vec3 fillDirection = normalize(kFillRaw);
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    if (dot(n, toEye) < 0.0) n = -n;
    float key = max(dot(n, keyDirection), 0.0);
    float fill = max(dot(n, fillDirection), 0.0);
    vec3 ambient = mix(vec3(0.20, 0.19, 0.17), vec3(0.34, 0.37, 0.42), 0.5 + 0.5 * n.y);
#if MESH_HIGHLIGHTS
    vec3 halfway = normalize(keyDirection + toEye);
    float highlight = key > 0.0 ? pow(max(dot(n, halfway), 0.0), max(uShininess, 1.0)) * uSpecular : 0.0;
    vec3 fillHalf = normalize(fillDirection + toEye);
    float fillHighlight = fill > 0.0 ? pow(max(dot(n, fillHalf), 0.0), max(uShininess, 1.0)) * uSpecular * 0.3 : 0.0;
    rgb = base.rgb * (ambient + key * kKeyColor * 0.82 + fill * kFillColor * 0.38)
        + highlight * kKeyColor + fillHighlight * kFillColor;
#else
    rgb = base.rgb * (ambient + key * kKeyColor * 0.82 + fill * kFillColor * 0.38);
#endif
#endif
    rgb += uEmission;
    rgb = min(rgb, vec3(1.0));
    fragColor = vec4(rgb * base.a, base.a);
}
)";

// UI: pictures and colours in shapes, anti-aliased by a signed distance in pixels, and glyphs
// from the coverage atlas. Output is premultiplied. The atlas has a unit of its own (1), the
// picture unit 0. The variants, each 0 unless defined before: UI_GLYPHS (1: glyphs), else
// UI_SHAPE (0 rectangle, 1 rounded, 2 circle, 3 ring) and UI_TEXTURED (1: the colour times the
// picture); for both shaders UI_UV (the draw reads a texture) and UI_LOCAL (it has a shape).
// Every kind of draw gets a program that does only its own work, and declares only what it uses.
inline constexpr const char* kUiVertex = R"(#version 300 es
#ifndef UI_UV
#define UI_UV 0
#endif
#ifndef UI_LOCAL
#define UI_LOCAL 0
#endif
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
#if UI_UV
layout(location = 1) in vec2 aUv;
out vec2 vUv;
#endif
#if UI_LOCAL
layout(location = 3) in vec2 aLocal;
out vec2 vLocal;
#endif
void main() {
#if UI_UV
    vUv = aUv;
#endif
    vColor = aColor;
#if UI_LOCAL
    vLocal = aLocal;
#endif
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 300 es
#ifndef UI_GLYPHS
#define UI_GLYPHS 0
#endif
#ifndef UI_SHAPE
#define UI_SHAPE 0
#endif
#ifndef UI_TEXTURED
#define UI_TEXTURED 0
#endif
precision highp float;
in vec4 vColor;
#if UI_GLYPHS
in vec2 vUv;
uniform sampler2D uAtlas;   // unit 1: the glyph atlas
#else
#if UI_TEXTURED
in vec2 vUv;
uniform sampler2D uTexture; // unit 0: the picture
#endif
#if UI_SHAPE >= 1
in vec2 vLocal;
uniform vec2 uHalfSize;     // pixels
#endif
#if UI_SHAPE == 1
uniform float uRadius;      // corner radius, pixels
#endif
#if UI_SHAPE == 3
uniform float uRingInner;   // inner radius of a ring, pixels
#endif
#endif
out vec4 fragColor;
float coverage() {
#if UI_SHAPE == 1
    vec2 q = abs(vLocal) - uHalfSize + uRadius;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
    return clamp(0.5 - d, 0.0, 1.0);
#elif UI_SHAPE >= 2
    float r = min(uHalfSize.x, uHalfSize.y);
    float dist = length(vLocal);
    float outer = clamp(0.5 - (dist - r), 0.0, 1.0);
#if UI_SHAPE == 2
    return outer;
#else
    return outer * clamp(0.5 + dist - uRingInner, 0.0, 1.0);
#endif
#else
    return 1.0;
#endif
}
void main() {
    vec4 color = vec4(vColor.rgb * vColor.a, vColor.a);
#if UI_GLYPHS
    float a = texture(uAtlas, vUv).r;
    fragColor = color * a;
#else
#if UI_TEXTURED
    vec4 texel = texture(uTexture, vUv);
#else
    vec4 texel = vec4(1.0);
#endif
    fragColor = texel * color * coverage();
#endif
}
)";

// A region's rectangles in pixels, drawn by the passes that keep to a part of the frame.
inline constexpr const char* kRegionVertex = R"(#version 300 es
layout(location = 0) in vec2 aPixel;
uniform vec4 uViewport;
void main() {
    gl_Position = vec4((aPixel - uViewport.xy) / uViewport.zw * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The edge smoothing of a single-sampled 3D view runs in two passes, each pixel reading the
// view's colours around it.
//
// The sides of a mesh's triangles as lines and their ends as points, for the edge marks: a
// pixel beside such a line, or beside the end of one, is where a mesh of flat colours can make an
// edge. Its position is the mesh shader's, in the same steps.
inline constexpr const char* kMarkLineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    gl_PointSize = 5.0;
}
)";

// The pixels the smoothing may change, marked beforehand (in the stencil) by the first test the
// smoothing makes, with a margin (it reads three pixels where the smoothing reads five, and takes
// the other two from differences): elsewhere, which is nearly everywhere, the smoothing is not
// run at all.
// Its view has a name of its own, so that a kept binary of one pass is never taken for the other.
inline constexpr const char* kEdgeFragment = R"(#version 300 es
precision highp float;
precision highp int;
uniform sampler2D uEdgeView;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 last = textureSize(uEdgeView, 0) - 1;
    ivec2 p = ivec2(gl_FragCoord.xy);
    float m = luma(texelFetch(uEdgeView, clamp(p, ivec2(0), last), 0).rgb);
    // The rasterizer shades pixels in 2x2 quads, and a derivative is the difference across the
    // quad: the neighbour within the quad along each axis comes from it, and only the neighbour
    // outside the quad is read. Which side of the quad a pixel is on follows from the
    // derivatives of its own coordinates, whatever the quad's alignment and orientation.
    vec2 at = vec2(p);
    vec2 parity = vec2(p & 1);
    vec2 step = vec2(dFdx(at.x), dFdy(at.y));          // from the quad's first pixel to its second
    vec2 flip = vec2(dFdx(parity.x), dFdy(parity.y));  // the parity's change that way
    // The pixel is the quad's first along an axis when its parity plus that change is the other's.
    bvec2 first = equal(flip, vec2(1.0) - 2.0 * parity);
    float dx = dFdx(m), dy = dFdy(m);
    float inX = first.x ? m + dx : m - dx;
    float inY = first.y ? m + dy : m - dy;
    ivec2 outward = ivec2(first.x ? -step.x : step.x, first.y ? -step.y : step.y);
    float outX = luma(texelFetch(uEdgeView, clamp(p + ivec2(outward.x, 0), ivec2(0), last), 0).rgb);
    float outY = luma(texelFetch(uEdgeView, clamp(p + ivec2(0, outward.y), ivec2(0), last), 0).rgb);
    float high = max(m, max(max(inX, outX), max(inY, outY)));
    float low = min(m, min(min(inX, outX), min(inY, outY)));
    // A neighbour found by a difference may be off by a rounding: the marks keep a margin, so
    // that every pixel the smoothing takes for an edge is marked.
    if (high - low < max(0.0312, high * 0.125) - 1.0e-5) discard;
    fragColor = vec4(0.0);
}
)";

// A pixel whose brightness differs enough from its four neighbours lies on an edge. The edge
// runs across the larger second difference; the pixel is blended with its neighbour across the
// edge by how near it lies to the end of the edge's step (a stair of a sloping edge), found by
// walking along the edge both ways. A line one pixel thick (darker or brighter than both
// neighbours across it), such as the crosshair or a scale mark, is kept as it is, and flat areas
// pass through unchanged.
inline constexpr const char* kSmoothFragment = R"(#version 300 es
precision highp float;
precision highp int;
uniform sampler2D uView;
out vec4 fragColor;
ivec2 gLast;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 at(ivec2 p) { return texelFetch(uView, clamp(p, ivec2(0), gLast), 0).rgb; }
float lumaAt(ivec2 p) { return luma(at(p)); }
const int kSteps[8] = int[](1, 1, 1, 2, 2, 2, 4, 8);
// Walking along an edge between the centre's colour m (on the centre's row, a) and the other
// colour (on the row across, b): 0 while the edge goes on; 1 where it ends with one colour on
// both rows; 2 where another colour breaks it (a mark beside a line), which is no end of a stair.
int edgeState(float a, float b, float m, float other, float q) {
    if (abs(a - m) < q && abs(b - other) < q) return 0;
    if ((abs(a - m) < q && abs(b - m) < q) || (abs(a - other) < q && abs(b - other) < q)) return 1;
    return 2;
}
void main() {
    gLast = textureSize(uView, 0) - 1;
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 centre = texelFetch(uView, p, 0);
    float m = luma(centre.rgb);
    vec3 cn = at(p + ivec2(0, 1)), cs = at(p - ivec2(0, 1));
    vec3 ce = at(p + ivec2(1, 0)), cw = at(p - ivec2(1, 0));
    float n = luma(cn), s = luma(cs), e = luma(ce), w = luma(cw);
    float high = max(m, max(max(n, s), max(e, w)));
    float low = min(m, min(min(n, s), min(e, w)));
    float range = high - low;
    // A rasterizer that shades several pixels at once runs the walk below for as long as any of
    // them walks, discarded ones too: those the tests before it discard take no step.
    bool flatArea = range < max(0.0312, high * 0.125);
    if (flatArea) discard;
    float ne = lumaAt(p + ivec2(1, 1)), sw = lumaAt(p - ivec2(1, 1));
    float nw = lumaAt(p + ivec2(-1, 1)), se = lumaAt(p + ivec2(1, -1));
    // An edge along x changes brightness along y: its second differences along y are large.
    float alongX = abs(nw + sw - 2.0 * w) + 2.0 * abs(n + s - 2.0 * m) + abs(ne + se - 2.0 * e);
    float alongY = abs(nw + ne - 2.0 * n) + 2.0 * abs(e + w - 2.0 * m) + abs(sw + se - 2.0 * s);
    bool horizontal = alongX >= alongY;
    float before = horizontal ? s : w;
    float after = horizontal ? n : e;
    float t = range * 0.25;
    bool thin = (before - m > t && after - m > t) || (m - before > t && m - after > t);
    if (thin) discard;
    bool towardsBefore = abs(before - m) >= abs(after - m);
    float other = towardsBefore ? before : after;
    vec3 otherColor = horizontal ? (towardsBefore ? cs : cn) : (towardsBefore ? cw : ce);
    ivec2 side = horizontal ? ivec2(0, towardsBefore ? -1 : 1) : ivec2(towardsBefore ? -1 : 1, 0);
    float q = 0.25 * abs(other - m);
    ivec2 step = horizontal ? ivec2(1, 0) : ivec2(0, 1);
    ivec2 p1 = p - step, p2 = p + step;
    float a1 = lumaAt(p1), a2 = lumaAt(p2);
    int state1 = edgeState(a1, lumaAt(p1 + side), m, other, q);
    int state2 = edgeState(a2, lumaAt(p2 + side), m, other, q);
    for (int i = 0; i < 8 && !flatArea && !thin && (state1 == 0 || state2 == 0); ++i) {
        if (state1 == 0) {
            p1 -= step * kSteps[i];
            a1 = lumaAt(p1);
            state1 = edgeState(a1, lumaAt(p1 + side), m, other, q);
        }
        if (state2 == 0) {
            p2 += step * kSteps[i];
            a2 = lumaAt(p2);
            state2 = edgeState(a2, lumaAt(p2 + side), m, other, q);
        }
    }
    float d1 = float(horizontal ? p.x - p1.x : p.y - p1.y);
    float d2 = float(horizontal ? p2.x - p.x : p2.y - p.y);
    bool nearer1 = d1 < d2;
    // The centre is blended only when, at the nearer end, the other colour crosses over into
    // the centre's row: the true, sloping edge then cuts into the centre pixel.
    bool crossesIn = (nearer1 ? state1 : state2) == 1 && abs((nearer1 ? a1 : a2) - other) < q;
    // A stair's other colour keeps the row past the end; a thin line crossing the edge gives the
    // row back to the centre's colour at once, and is no stair.
    if (crossesIn && abs(lumaAt(nearer1 ? p1 - 2 * step : p2 + 2 * step) - m) < q) crossesIn = false;
    if (!crossesIn) discard;
    float offset = 0.5 - min(d1, d2) / (d1 + d2);
    fragColor = vec4(mix(centre.rgb, otherColor, clamp(offset, 0.0, 0.5)), centre.a);
}
)";
}  // namespace survexa::render::shaders
