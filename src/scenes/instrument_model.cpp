/*
 * Assembles the total station from simple meshes as a tree of parts, and puts a finish on two of
 * them. Root carries the alidade, the alidade carries the body and the body carries the telescope,
 * so turning one part takes along whatever is mounted on it. Materials are shared through the
 * scene by name and made only when missing. A finish reaches its parts by object name, so
 * buildInstrument must have run with those names before dressInStoredFinish is called.
 */
#include "scenes/instrument_model.h"

#include "platform/engine.h"
#include "scenes/build.h"
#include "scenes/meshes.h"

namespace survexa {

using namespace build;

namespace {
// A material that already exists under the name is returned as it is, and the colour and shine
// passed here are then ignored. This lets a second call reuse what the first one made.
Material& ensure(Scene& scene, const std::string& name, Color color, float specular, float shininess) {
    if (Material* m = scene.findMaterial(name)) return *m;
    return material(scene, name, color, specular, shininess);
}
}  // namespace

// The instrument is placed at the parent's origin with the tripod's feet at height 0. All pointers
// in the result are set on return, also for parts whose name was left empty.
InstrumentParts buildInstrument(Scene& scene, Object& parent, const InstrumentNames& names, bool withTripod) {
    Material& bodyMat = ensure(scene, "Body", {0.93f, 0.93f, 0.90f, 1}, 0.5f, 48);
    Material& black = ensure(scene, "MainBlack", {0.10f, 0.10f, 0.11f, 1}, 0.35f, 24);
    Material& glass = ensure(scene, "Glass", {0.25f, 0.45f, 0.65f, 1}, 0.9f, 96);
    Material& metal = ensure(scene, "Metal", {0.62f, 0.64f, 0.66f, 1}, 0.8f, 64);
    Material& tripod = ensure(scene, "Tripod", {0.86f, 0.60f, 0.16f, 1}, 0.3f, 16);
    Material& display = ensure(scene, "Display", {0.55f, 0.70f, 0.58f, 1}, 0.6f, 64);
    Material& vial = ensure(scene, "Vial", {0.55f, 0.85f, 0.55f, 1}, 0.9f, 96);

    InstrumentParts p;
    Object& root = parent.addChild(names.root);
    root.layer = parent.layer;
    p.root = &root;

    // Without the tripod this stays 0, and the same offsets below then set the tribrach directly
    // on the root's origin.
    float top = 0.0f;  // the tripod head's top, the instrument's base
    if (withTripod) {
        top = 1.25f;
        part(root, "", meshes::cylinder(0.09f, 0.04f), &tripod, {0, top - 0.02f, 0});
        for (int i = 0; i < 3; ++i) {
            // The legs stand at 90, 210 and 330 degrees. The first runs from the foot (0, 0, 0.55)
            // to the head (0, 1.21, 0.07), a length of about 1.30.
            float a = glm::radians(90.0f + 120.0f * i);
            Vec3 foot(std::cos(a) * 0.55f, 0.0f, std::sin(a) * 0.55f);
            Vec3 head(std::cos(a) * 0.07f, top - 0.04f, std::sin(a) * 0.07f);
            Vec3 mid = (foot + head) * 0.5f;
            Vec3 dir = glm::normalize(head - foot);
            // The box is modelled upright and centred, so it is turned from the y axis onto the
            // leg's direction and placed at the midpoint. glm::rotation expects both vectors to be
            // of unit length.
            Quat q = glm::rotation(kAxisY, dir);
            float length = glm::length(head - foot);
            part(root, "", meshes::box({0.035f, length, 0.025f}), &tripod, mid, q);
            // The cone is modelled with its point up; half a turn about x points it down. It
            // reaches from 0.02 above the foot to 0.06 below it.
            part(root, "", meshes::cone(0.012f, 0.0f, 0.08f), &metal, foot + Vec3(0, -0.02f, 0),
                 Quat(1, 0, 0, 0) * angleAxis(180, kAxisX));
        }
    }

    // Tribrach: base plate and the three foot screws.
    part(root, "", meshes::cylinder(0.075f, 0.012f), &black, {0, top + 0.006f, 0});
    Object* feet[3];
    const std::string* footNames[3] = {&names.screwA, &names.screwB, &names.screwT};
    for (int i = 0; i < 3; ++i) {
        // Screws A, B and T stand at 30, 150 and 270 degrees. Their mesh is turned to lie along
        // local z and the object is then tilted back by 90 degrees, so they look upright yet still
        // spin about local z.
        float a = glm::radians(30.0f + 120.0f * i);
        Vec3 at(std::cos(a) * 0.06f, top + 0.025f, std::sin(a) * 0.06f);
        feet[i] = &part(root, *footNames[i], meshes::turned(meshes::knob(0.017f, 0.02f), meshes::kYToZ()), &black, at,
                        angleAxis(-90.0f, kAxisX));
    }
    part(root, "", meshes::cylinder(0.07f, 0.03f), &black, {0, top + 0.05f, 0});
    p.screwA = feet[0];
    p.screwB = feet[1];
    p.screwT = feet[2];

    // The alidade: everything above the tribrach turns with it.
    Object& upper = root.addChild(names.upperBody);
    upper.layer = root.layer;
    // The tribrach stacks up to this height: plate to 0.012, screws from 0.015 to 0.035, disc from
    // there to 0.065. The origin is on the vertical axis, so a turn about y keeps the alidade
    // centred.
    upper.transform.localPosition = {0, top + 0.065f, 0};
    p.upperBody = &upper;
    part(upper, "", meshes::cylinder(0.068f, 0.02f), &bodyMat, {0, 0.01f, 0});

    // Standards with the display and keyboard facing the observer (-x side).
    // The base and the two standards are one mesh, so that a finish dresses the body whole.
    auto standard = meshes::box({0.10f, 0.17f, 0.035f});
    // The standards are 0.17 high and centred at 0.11, so they start at 0.025, exactly the top of
    // the 0.05 high base.
    Object& body = part(upper, names.body,
                        meshes::joined({{meshes::box({0.12f, 0.05f, 0.15f}), Vec3(0)},
                                        {standard, {0, 0.11f, 0.06f}},
                                        {standard, {0, 0.11f, -0.06f}}}),
                        &bodyMat, {0, 0.045f, 0});
    p.body = &body;
    // The base's face is at x = -0.06; the display reaches to -0.063 and so stands clear of it.
    part(body, "", meshes::box({0.004f, 0.045f, 0.085f}), &display, {-0.061f, 0.0f, 0});
    part(body, "", meshes::box({0.03f, 0.02f, 0.12f}), &black, {0, 0.205f, 0});  // handle
    // Circular bubble vial on the body.
    p.bubble2 = &part(body, names.bubble2, meshes::torus(0.012f, 0.003f), &metal, {0.035f, 0.027f, 0.045f});
    p.bubble = &part(body, names.bubble, meshes::sphere(0.006f), &vial, {0.035f, 0.029f, 0.045f});
    // Laser plummet under the base.
    p.level = &part(upper, names.level, meshes::cylinder(0.01f, 0.03f), &black, {0.0f, -0.01f, 0.0f});
    // Horizontal motion screw on the alidade, vertical motion screw on a standard.
    p.horizontalScrew = &part(upper, names.horizontalScrew,
                              meshes::turned(meshes::knob(0.012f, 0.03f), meshes::kYToX()), &black,
                              {-0.02f, 0.03f, 0.085f}, angleAxis(90.0f, kAxisY));
    // A child of the body, not of the telescope, so it stays put on the standard when the
    // telescope tilts.
    p.verticalScrew = &part(body, names.verticalScrew, meshes::turned(meshes::knob(0.011f, 0.025f), meshes::kYToX()),
                            &black, {-0.03f, 0.09f, 0.09f}, angleAxis(90.0f, kAxisY));

    // Telescope between the standards, looking along +x; its local z is the trunnion axis.
    Object& scope = part(body, names.telescope, meshes::turned(meshes::cylinder(0.03f, 0.16f), meshes::kYToX()),
                         &bodyMat, {0, 0.13f, 0});
    p.telescope = &scope;
    part(scope, "", meshes::turned(meshes::cylinder(0.027f, 0.004f), meshes::kYToX()), &glass, {0.081f, 0, 0});
    part(scope, "", meshes::turned(meshes::cone(0.022f, 0.03f, 0.03f), meshes::kYToX()), &black, {0.09f, 0, 0});
    // Optical focus knob on the side of the barrel; crosshair focus knob at the eyepiece.
    p.focusScrew = &part(scope, names.focusScrew, meshes::turned(meshes::knob(0.02f, 0.018f), meshes::kYToZ()), &black,
                         {-0.02f, 0, -0.037f});
    // This knob's mesh keeps its y axis; the object's quarter turn lays that axis along the
    // barrel, so the knob spins about local y.
    p.pitchScrew = &part(scope, names.pitchScrew, meshes::knob(0.015f, 0.02f), &black, {-0.09f, 0, 0},
                         angleAxis(90.0f, kAxisZ));
    p.gunSight = &part(scope, names.gunSight, meshes::box({0.05f, 0.012f, 0.012f}), &black, {0.0f, 0.037f, 0});
    return p;
}

void createFinishMaterials(Scene& scene) {
    for (const FinishLook& f : kFinishLooks) ensure(scene, f.material, f.color, f.specular, f.shininess);
}

void dressInStoredFinish(Scene& scene, const std::string& body, const std::string& telescope) {
    createFinishMaterials(scene);
    for (const FinishLook& f : kFinishLooks) {
        // The key is the material name with the suffix, such as "SilverAL". The return after the
        // first match makes silver win over gold, and gold over platinum, if several read ACTIVE.
        if (scene.engine().preferences().getString(std::string(f.material) + "AL") != "ACTIVE") continue;
        for (const std::string& name : {body, telescope})
            scene.require<MeshRenderer>(name).material = scene.findMaterial(f.material);
        return;
    }
}

}  // namespace survexa
