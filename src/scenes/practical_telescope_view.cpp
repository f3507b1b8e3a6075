// What the telescope sees, on its own layer: the graduated staff, the blur that the focus screw
// moves away and the crosshair that the crosshair screw fades in.
#include "scenes/build.h"
#include "scenes/meshes.h"
#include "scenes/practical_scene.h"

namespace survexa {

using namespace build;

void buildTelescopeView(Scene& scene) {
    constexpr int kLayer = 1;
    Object& rig = scene.create("TelescopeRig");
    rig.layer = kLayer;
    rig.transform.localPosition = {0, -200, 0};

    Object& camera = rig.addChild("ViewPortCamera");
    camera.layer = kLayer;
    auto& cam = camera.add<Camera>();
    cam.depth = -1;
    cam.cullingMask = 1u << kLayer;
    cam.fieldOfView = 8.0f;
    cam.clearColor = {0.70f, 0.80f, 0.72f, 1};
    camera.transform.localPosition = {-10.0f, -52.935f, -2.38f};
    camera.transform.localRotation = glm::quatLookAt(kAxisX, kAxisY);

    Material& staffMat = material(scene, "StaffFace", {0.98f, 0.96f, 0.90f, 1}, 0.1f, 8);
    Object& staff = part(rig, "TSstaff", meshes::box({0.05f, 3.0f, 0.12f}), &staffMat, {20.0f, -52.5f, -3.0f});
    (void)staff;

    Material& blur = material(scene, "Blur", {0.85f, 0.88f, 0.86f, 0.92f}, 0.0f, 1, Shading::Unlit);
    part(rig, "BlurCube", meshes::box({12, 12, 12}), &blur, {0.0f, -52.935f, -2.38f});

    Material& crosshair = material(scene, "CrossHair", {0.05f, 0.05f, 0.05f, 0.0f}, 0.0f, 1, Shading::Unlit);
    Object& cross = rig.addChild("CrossHair");
    cross.layer = kLayer;
    cross.transform.localPosition = {-9.0f, -52.935f, -2.38f};
    part(cross, "", meshes::box({0.001f, 0.14f, 0.0012f}), &crosshair);
    part(cross, "", meshes::box({0.001f, 0.0012f, 0.14f}), &crosshair);
}

}  // namespace survexa
