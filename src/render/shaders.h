#pragma once
// The renderer's shaders, OpenGL ES 3.0.

namespace survexa::render::shaders {

// 3D objects: a key light from the upper left, a cool fill light from the opposite side, a sky
// and ground ambient, Blinn-Phong highlights; unlit materials show their colour as it is.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uCameraPosition;
uniform float uSpecular;
uniform float uShininess;
uniform int uLit;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
const vec3 kKeyRaw = vec3(-0.48, 0.77, -0.42);
const vec3 kKeyColor = vec3(1.0, 0.96, 0.90);
const vec3 kFillRaw = vec3(0.62, 0.31, 0.72);
const vec3 kFillColor = vec3(0.50, 0.56, 0.68);
void main() {
    vec3 keyDirection = normalize(kKeyRaw);
    vec3 fillDirection = normalize(kFillRaw);
    vec4 base = uColor;
    if (uTextured == 1) base *= texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        vec3 toEye = normalize(uCameraPosition - vWorld);
        if (dot(n, toEye) < 0.0) n = -n;
        float key = max(dot(n, keyDirection), 0.0);
        float fill = max(dot(n, fillDirection), 0.0);
        vec3 ambient = mix(vec3(0.20, 0.19, 0.17), vec3(0.34, 0.37, 0.42), 0.5 + 0.5 * n.y);
        vec3 halfway = normalize(keyDirection + toEye);
        float highlight = key > 0.0 ? pow(max(dot(n, halfway), 0.0), max(uShininess, 1.0)) * uSpecular : 0.0;
        vec3 fillHalf = normalize(fillDirection + toEye);
        float fillHighlight = fill > 0.0 ? pow(max(dot(n, fillHalf), 0.0), max(uShininess, 1.0)) * uSpecular * 0.3 : 0.0;
        rgb = base.rgb * (ambient + key * kKeyColor * 0.82 + fill * kFillColor * 0.38)
            + highlight * kKeyColor + fillHighlight * kFillColor;
    }
    rgb += uEmission;
    rgb = min(rgb, vec3(1.0));
    fragColor = vec4(rgb * base.a, base.a);
}
)";

// UI: pictures and colours in shapes, anti-aliased by a signed distance in pixels, and glyphs
// from the coverage atlas. Output is premultiplied.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
uniform int uMode;        // 0 image, 1 glyphs
uniform int uShape;       // 0 rectangle, 1 rounded, 2 circle, 3 ring
uniform int uTextured;
uniform vec2 uHalfSize;   // pixels
uniform float uRadius;    // corner radius, pixels
uniform float uRingInner; // inner radius of a ring, pixels
uniform sampler2D uTexture;
out vec4 fragColor;
float coverage() {
    if (uShape == 1) {
        vec2 q = abs(vLocal) - uHalfSize + uRadius;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
        return clamp(0.5 - d, 0.0, 1.0);
    }
    if (uShape >= 2) {
        float r = min(uHalfSize.x, uHalfSize.y);
        float dist = length(vLocal);
        float outer = clamp(0.5 - (dist - r), 0.0, 1.0);
        if (uShape == 2) return outer;
        return outer * clamp(0.5 + dist - uRingInner, 0.0, 1.0);
    }
    return 1.0;
}
void main() {
    vec4 color = vec4(vColor.rgb * vColor.a, vColor.a);
    if (uMode == 1) {
        float a = texture(uTexture, vUv).r;
        fragColor = color * a;
        return;
    }
    vec4 texel = uTextured == 1 ? texture(uTexture, vUv) : vec4(1.0);
    fragColor = texel * color * coverage();
}
)";

}  // namespace survexa::render::shaders
