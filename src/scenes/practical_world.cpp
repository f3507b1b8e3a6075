// The 3D world of the practical scene: the scene camera, the instrument on its tripod, the
// prism pole and the ground.
#include "platform/animation.h"
#include "scenes/build.h"
#include "scenes/instrument_model.h"
#include "scenes/meshes.h"
#include "scenes/practical_scene.h"

namespace survexa {

using namespace build;

void buildPracticalWorld(Scene& scene) {
    Object& camera = scene.create("MainCamera");
    auto& cam = camera.add<Camera>();
    cam.depth = 0;
    cam.cullingMask = 1u << 0;
    cam.clearColor = {0.62f, 0.78f, 0.92f, 1};
    camera.transform.localPosition = {-2.0f, 1.6f, -0.6f};
    camera.transform.localRotation = glm::quatLookAt(glm::normalize(Vec3(2.0f, -0.3f, 0.6f)), kAxisY);
    camera.add<Animator>();  // CameraAnimator

    Material& grass = material(scene, "Ground", {0.45f, 0.62f, 0.32f, 1}, 0.05f, 4);
    part(scene.create("Ground"), "", meshes::box({40, 0.02f, 40}), &grass, {0, -0.01f, 0});

    Object& site = scene.create("Site");
    InstrumentNames names;
    names.root = "TotalStation";
    names.body = "todBody";
    names.telescope = "telescope";
    names.focusScrew = "FocusScrew";
    names.pitchScrew = "PitchScrew";
    names.horizontalScrew = "HorizontalTS";
    names.verticalScrew = "VerticalTS";
    names.upperBody = "UpperBody";
    buildInstrument(scene, site, names);
    scene.require("TotalStation").add<Animator>();

    // The prism pole, some metres in front of the instrument.
    Material& pole = material(scene, "Pole", {0.95f, 0.25f, 0.18f, 1}, 0.4f, 24);
    Material& prism = material(scene, "Prism", {0.85f, 0.88f, 0.95f, 1}, 1.0f, 128);
    Object& staff = scene.create("Staff");
    staff.transform.localPosition = {6.0f, 0, 2.0f};
    part(staff, "", meshes::cylinder(0.015f, 1.8f), &pole, {0, 0.9f, 0});
    part(staff, "", meshes::sphere(0.06f), &prism, {0, 1.85f, 0});
    staff.add<Animator>();
}

}  // namespace survexa
