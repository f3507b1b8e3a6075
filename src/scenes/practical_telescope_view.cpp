// What the telescope sees, on its own layer and drawn by ViewPortCamera into the upper part of
// the screen: a round field of view in a black eyepiece, the far scene with the graduated staff
// (TSstaff: the motion screws move it, with the ground behind it, as the view would move), the
// haze that the focus screw moves away (BlurCube) and the crosshair that its knob fades in.
#include <cmath>

#include "scenes/build.h"
#include "scenes/meshes.h"
#include "scenes/practical_scene.h"

namespace survexa {

using namespace build;

namespace {

constexpr int kLayer = 1;
constexpr float kPi = 3.14159265358979f;

// Adds a box to a mesh that collects many.
void addBox(Mesh& into, Vec3 centre, Vec3 size) {
    auto box = meshes::box(size);
    auto base = static_cast<uint32_t>(into.positions.size());
    for (Vec3 p : box->positions) into.positions.push_back(p + centre);
    into.normals.insert(into.normals.end(), box->normals.begin(), box->normals.end());
    into.uvs.insert(into.uvs.end(), box->uvs.begin(), box->uvs.end());
    for (uint32_t i : box->indices) into.indices.push_back(base + i);
}

// A flat ring in the y-z plane, facing -x (towards a camera looking along +x).
std::shared_ptr<Mesh> ring(float inner, float outer, int segments = 96) {
    auto m = std::make_shared<Mesh>();
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        Vec3 dir(0, std::cos(a), std::sin(a));
        m->positions.push_back(dir * inner);
        m->positions.push_back(dir * outer);
        m->normals.insert(m->normals.end(), 2, Vec3(-1, 0, 0));
        m->uvs.push_back({float(s) / segments, 0});
        m->uvs.push_back({float(s) / segments, 1});
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t i = 2 * s;
        m->indices.insert(m->indices.end(), {i, i + 1, i + 3, i, i + 3, i + 2});
        m->indices.insert(m->indices.end(), {i, i + 3, i + 1, i, i + 2, i + 3});  // both faces
    }
    return m;
}

// A seven-segment digit of that height, centred on `at`, drawn on a staff face facing -x.
void digit(Mesh& into, int value, Vec3 at, float height) {
    static constexpr const char* kSegments[] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                                "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    const float w = height * 0.55f, h = height * 0.5f, t = height * 0.14f, d = 0.002f;
    for (const char* c = kSegments[value]; *c; ++c) {
        switch (*c) {
            case 'a': addBox(into, at + Vec3(0, h, 0), {d, t, w}); break;
            case 'g': addBox(into, at, {d, t, w}); break;
            case 'd': addBox(into, at + Vec3(0, -h, 0), {d, t, w}); break;
            // Right on the staff's face as seen from the telescope is +z.
            case 'b': addBox(into, at + Vec3(0, h / 2, w / 2), {d, h, t}); break;
            case 'c': addBox(into, at + Vec3(0, -h / 2, w / 2), {d, h, t}); break;
            case 'e': addBox(into, at + Vec3(0, -h / 2, -w / 2), {d, h, t}); break;
            case 'f': addBox(into, at + Vec3(0, h / 2, -w / 2), {d, h, t}); break;
        }
    }
}

// The graduations of a 3 m staff, E pattern: in each decimetre a 5 cm "E" on alternate sides,
// the metres alternately black and red, each decimetre numbered.
void staffMarks(Mesh& black, Mesh& red, float faceX) {
    constexpr float kHalfHeight = 1.5f, kHalfWidth = 0.05f, kDepth = 0.002f;
    for (int d = 0; d < 30; ++d) {
        Mesh& ink = (d / 10) % 2 ? red : black;
        float y0 = -kHalfHeight + 0.1f * d;
        float side = d % 2 ? 1.0f : -1.0f;
        addBox(ink, {faceX, y0 + 0.025f, side * (kHalfWidth - 0.006f)}, {kDepth, 0.05f, 0.012f});
        for (float tooth : {0.005f, 0.025f, 0.045f})
            addBox(ink, {faceX, y0 + tooth, side * kHalfWidth * 0.5f}, {kDepth, 0.01f, kHalfWidth});
        // The decimetre's number in the free upper half; at a full metre the metre's number.
        digit(ink, d % 10 == 0 ? d / 10 : d % 10, {faceX, y0 + 0.075f, side * 0.024f}, 0.04f);
        if (d % 10 == 0)  // a metre: its number with a dot beside it
            addBox(ink, {faceX, y0 + 0.06f, side * 0.024f - 0.02f}, {kDepth, 0.008f, 0.008f});
    }
}

}  // namespace

void buildTelescopeView(Scene& scene) {
    Object& rig = scene.create("TelescopeRig");
    rig.layer = kLayer;
    rig.transform.localPosition = {0, -200, 0};

    // The telescope's camera: the upper part of the screen when in front of the scene camera.
    Object& camera = rig.addChild("ViewPortCamera");
    camera.layer = kLayer;
    auto& cam = camera.add<Camera>();
    cam.depth = -1;
    cam.cullingMask = 1u << kLayer;
    // The view reaches down to the bottom of the swipe hints, so that the eyepiece's black, not
    // the foot of the prism pole far behind the instrument, lies between the round field and the
    // hints. The field of view grows with the viewport's height, so that the round field keeps
    // the size of a telescope's narrow field (about 1.3 m at the staff) on the screen.
    constexpr float kViewBottom = 0.32f, kRoundFieldHeight = 0.6f, kRoundFieldDegrees = 2.5f;
    const float halfField = std::tan(kRoundFieldDegrees / 2 * kPi / 180) * (1 - kViewBottom) / kRoundFieldHeight;
    cam.fieldOfView = 2 * std::atan(halfField) * 180 / kPi;
    cam.nearPlane = 0.05f;
    cam.farPlane = 600.0f;
    cam.viewport = {0.0f, kViewBottom, 1.0f, 1 - kViewBottom};
    cam.clearColor = {0.66f, 0.80f, 0.93f, 1};
    const Vec3 eye{-10.0f, -52.935f, -2.38f};
    camera.transform.localPosition = eye;
    camera.transform.localRotation = glm::quatLookAt(kAxisX, kAxisY);

    // The far scene. Its origin is the staff's centre; the motion screws move all of it.
    Object& staff = rig.addChild("TSstaff");
    staff.layer = kLayer;
    staff.transform.localPosition = {20.0f, -52.5f, -2.68f};
    Material& face = material(scene, "StaffFace", {0.98f, 0.97f, 0.92f, 1}, 0.1f, 8, Shading::Unlit);
    Material& ink = material(scene, "StaffInk", {0.06f, 0.06f, 0.07f, 1}, 0.1f, 8, Shading::Unlit);
    Material& redInk = material(scene, "StaffRed", {0.82f, 0.10f, 0.10f, 1}, 0.1f, 8, Shading::Unlit);
    Material& edge = material(scene, "StaffEdge", {0.70f, 0.70f, 0.68f, 1}, 0.3f, 16, Shading::Unlit);
    part(staff, "", meshes::box({0.02f, 3.0f, 0.10f}), &face);
    part(staff, "", meshes::box({0.024f, 3.0f, 0.006f}), &edge, {0, 0, 0.053f});
    part(staff, "", meshes::box({0.024f, 3.0f, 0.006f}), &edge, {0, 0, -0.053f});
    auto blackMarks = std::make_shared<Mesh>();
    auto redMarks = std::make_shared<Mesh>();
    staffMarks(*blackMarks, *redMarks, -0.011f);
    part(staff, "", blackMarks, &ink);
    part(staff, "", redMarks, &redInk);
    // The foot of the staff on the ground, the site and the hills behind.
    Material& field = material(scene, "ViewField", {0.50f, 0.66f, 0.36f, 1}, 0.05f, 4, Shading::Unlit);
    Material& far = material(scene, "ViewHills", {0.52f, 0.64f, 0.60f, 1}, 0.05f, 4, Shading::Unlit);
    Material& soil = material(scene, "ViewSoil", {0.58f, 0.47f, 0.33f, 1}, 0.05f, 4, Shading::Unlit);
    part(staff, "", meshes::box({400, 0.02f, 400}), &field, {180, -1.51f, 0});
    part(staff, "", meshes::box({0.6f, 0.02f, 0.6f}), &soil, {0, -1.495f, 0});
    // Low hills far behind: a few metres high at some 400 m, they rise just above the horizon.
    // Their centres lie on the ground; the field hides all of them below the first ring under
    // it (beyond the field's far edge the eye sees a few decimetres below the ground's plane, and
    // that ring lies 0.6 m or more below it), so those bands are left out.
    const Vec3 hills[] = {{420, -1.5f, -140}, {460, -1.5f, -40}, {400, -1.5f, 30}, {480, -1.5f, 120}};
    const float hillSize[] = {80, 95, 70, 110};
    for (int i = 0; i < 4; ++i)
        part(staff, "", meshes::sphere(hillSize[i], 16, 48, 7), &far, hills[i], Quat(1, 0, 0, 0), {1, 0.045f, 1});

    // The haze: the focus screw moves it away along x; beyond 31 the staff is in focus.
    Material& blur = material(scene, "Blur", {0.88f, 0.90f, 0.89f, 0.9f}, 0.0f, 1, Shading::Unlit);
    part(rig, "BlurCube", meshes::box({12, 12, 12}), &blur, {0.0f, eye.y, eye.z});

    // The crosshair, one unit in front of the lens: cross lines and the two stadia lines.
    Material& crosshair = material(scene, "CrossHair", {0.05f, 0.05f, 0.05f, 0.0f}, 0.0f, 1, Shading::Unlit);
    Object& cross = rig.addChild("CrossHair");
    cross.layer = kLayer;
    cross.transform.localPosition = eye + Vec3(1.0f, 0, 0);
    auto lines = std::make_shared<Mesh>();
    addBox(*lines, {0, 0, 0}, {0.0001f, 0.05f, 0.00016f});
    addBox(*lines, {0, 0, 0}, {0.0001f, 0.00016f, 0.05f});
    addBox(*lines, {0, 0.006f, 0}, {0.0001f, 0.00014f, 0.004f});
    addBox(*lines, {0, -0.006f, 0}, {0.0001f, 0.00014f, 0.004f});
    part(cross, "", lines, &crosshair);

    // The eyepiece: black around a round field of view, with a grey rim.
    Material& black = material(scene, "Eyepiece", {0.02f, 0.02f, 0.02f, 1}, 0.0f, 1, Shading::Unlit);
    Material& rim = material(scene, "EyepieceRim", {0.20f, 0.20f, 0.22f, 1}, 0.0f, 1, Shading::Unlit);
    Object& eyepiece = rig.addChild("Eyepiece");
    eyepiece.layer = kLayer;
    eyepiece.transform.localPosition = eye + Vec3(0.5f, 0, 0);
    part(eyepiece, "", ring(0.0098f, 0.2f), &black);
    part(eyepiece, "", ring(0.0094f, 0.0099f), &rim, {-0.001f, 0, 0});
}

}  // namespace survexa
