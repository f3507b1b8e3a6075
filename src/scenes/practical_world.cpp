// The 3D world of the practical scene: the scene camera, the instrument on its tripod, the
// prism pole, the ground with the survey marks, and the clips behind the main button's steps
// (the prism moves, the instrument and the camera turn).
#include <cmath>

#include "platform/animation.h"
#include "scenes/build.h"
#include "scenes/instrument_model.h"
#include "scenes/meshes.h"
#include "scenes/practical_scene.h"
#include "scenes/site_props.h"

namespace survexa {

using namespace build;

namespace {

// Where the prism stands: at the start, on the first point, on the second point, and the
// setting-out point one step nearer the instrument on the first point's line.
const Vec3 kPrismStart{4.5f, 0, 3.2f};
const Vec3 kPointOne{9.0f, 0, -2.5f};
const Vec3 kPointTwo{6.5f, 0, 6.0f};
const Vec3 kSetOutPoint = kPointOne * (1.0f - 1.4f / glm::length(kPointOne));

// The alidade's turn that points the telescope (its local +x) at a point on the ground.
Quat facing(Vec3 point) { return angleAxis(glm::degrees(std::atan2(-point.z, point.x)), kAxisY); }

// The scene camera behind the instrument, looking past it towards a point: the instrument
// sits low in the picture, below the telescope view when that is in front.
void cameraBehind(Vec3 point, Vec3& position, Quat& rotation) {
    Vec3 along = glm::normalize(Vec3(point.x, 0, point.z));
    Vec3 side = glm::cross(along, kAxisY);
    position = -along * 1.15f - side * 0.12f + Vec3(0, 1.85f, 0);
    Vec3 look = along * 6.0f + Vec3(0, 1.61f, 0);
    rotation = glm::quatLookAt(glm::normalize(look - position), kAxisY);
}

AnimationClip moveClip(const char* name, Object& target, Vec3 to, float duration) {
    AnimationTrack track;
    track.target = &target;
    track.property = AnimatedProperty::Position;
    track.to = to;
    track.duration = duration;
    return {name, {track}};
}

AnimationClip turnClip(const char* name, Object& target, Quat to, float duration) {
    AnimationTrack track;
    track.target = &target;
    track.property = AnimatedProperty::Rotation;
    track.toRotation = to;
    track.duration = duration;
    return {name, {track}};
}

AnimationClip cameraClip(const char* name, Object& camera, Vec3 point) {
    Vec3 position;
    Quat rotation;
    cameraBehind(point, position, rotation);
    AnimationClip clip = moveClip(name, camera, position, 1.6f);
    clip.tracks.push_back(turnClip(name, camera, rotation, 1.6f).tracks[0]);
    return clip;
}

}  // namespace

// The prism's moves. Each new position also puts the staff seen through the telescope off the
// crosshair again (the first time it is off already), so every sight is taken afresh; focus and
// crosshair stay as the learner left them.
void bindPrismMoves(Scene& scene) {
    Object& staff = scene.require("Staff");
    Object& view = scene.require("TSstaff");
    Animator& animator = *staff.get<Animator>();
    auto both = [&](const char* name, Vec3 to, float duration, Vec3 inView) {
        AnimationClip clip = moveClip(name, staff, to, duration);
        // At once: the telescope view is behind while the prism walks, and a sight started
        // right after the press must already find the staff off the crosshair.
        clip.tracks.push_back(moveClip(name, view, inView, 0.0f).tracks[0]);
        animator.onTrigger(name, std::move(clip));
    };
    animator.onTrigger("ObservationStaff", moveClip("ObservationStaff", staff, kPointOne, 2.0f));
    both("ObservationStaffTwo", kPointTwo, 2.0f, {20.0f, -52.62f, -2.6f});
    both("LastStaffMove", kSetOutPoint, 1.5f, {20.0f, -52.58f, -2.66f});
}

void buildPracticalWorld(Scene& scene) {
    // The scene camera sits on the rig that carries its animator (the guide's CameraAnimator);
    // the rig stays where it is, its clips move and turn the camera.
    Object& rig = scene.create("CameraAnimator");
    Animator& cameraAnimator = rig.add<Animator>();
    Object& camera = rig.addChild("MainCamera");
    auto& cam = camera.add<Camera>();
    cam.depth = 0;
    cam.cullingMask = 1u << 0;
    cam.clearColor = {0.62f, 0.78f, 0.92f, 1};
    camera.transform.localPosition = {-2.0f, 1.6f, -0.6f};
    camera.transform.localRotation = glm::quatLookAt(glm::normalize(Vec3(2.0f, -0.3f, 0.6f)), kAxisY);

    grassGround(scene, 60, 0);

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
    InstrumentParts instrument = buildInstrument(scene, site, names);
    Animator& station = scene.require("TotalStation").add<Animator>();
    station.onTrigger("ObservationRotate",
                      turnClip("ObservationRotate", *instrument.upperBody, facing(kPointOne), 1.6f));
    station.onTrigger("ResectionRotate", turnClip("ResectionRotate", *instrument.upperBody, facing(kPointTwo), 1.6f));
    cameraAnimator.onTrigger("CameraOBS", cameraClip("CameraOBS", camera, kPointOne));
    cameraAnimator.onTrigger("CameraRes", cameraClip("CameraRes", camera, kPointTwo));

    // Survey marks on the ground: the two known points and the point to set out.
    MarkLook marks = markLook(scene);
    Material& blue = material(scene, "PegBlue", {0.18f, 0.36f, 0.86f, 1}, 0.3f, 16);
    surveyMark(site, kPointOne + Vec3(0, 0, 0.12f), *marks.paint, *marks.wood);
    surveyMark(site, kPointTwo + Vec3(0, 0, 0.12f), *marks.paint, *marks.wood);
    surveyMark(site, kSetOutPoint + Vec3(0, 0, -0.12f), blue, *marks.wood);

    // The prism pole: a red and white pole with a level bubble, the prism and its target plate.
    PoleLook look = poleLook(scene);
    Object& staff = scene.create("Staff");
    staff.transform.localPosition = kPrismStart;
    for (int i = 0; i < 6; ++i)
        part(staff, "", meshes::cylinder(0.015f, 0.3f), i % 2 ? look.white : look.red, {0, 0.15f + 0.3f * i, 0});
    part(staff, "", meshes::cone(0.015f, 0.0f, 0.05f), look.white, {0, -0.02f, 0}, angleAxis(180, kAxisX));
    part(staff, "", meshes::box({0.03f, 0.16f, 0.16f}), look.holder, {-0.01f, 1.86f, 0});
    part(staff, "", meshes::sphere(0.055f), look.glass, {-0.03f, 1.86f, 0});
    staff.add<Animator>();  // its clips are bound once the telescope view exists

    // A few trees and a site hut around the site, for scale.
    TreeLook trees = treeLook(scene);
    Material& hut = material(scene, "Hut", {0.85f, 0.80f, 0.70f, 1}, 0.1f, 8);
    Material& roof = material(scene, "Roof", {0.55f, 0.22f, 0.16f, 1}, 0.1f, 8);
    Object& scenery = scene.create("Scenery");
    const Vec3 feet[] = {{16, 0, -9}, {18, 0, 4}, {13, 0, 12}, {-6, 0, 12}, {22, 0, -2}, {4, 0, -14}};
    for (Vec3 t : feet) {
        part(scenery, "", meshes::cylinder(0.12f, 1.6f), trees.bark, t + Vec3(0, 0.8f, 0));
        part(scenery, "", meshes::cone(1.1f, 0.0f, 2.8f), trees.leaves, t + Vec3(0, 2.9f, 0));
    }
    part(scenery, "", meshes::box({3.0f, 2.4f, 4.0f}), &hut, {-4, 1.2f, -9});
    part(scenery, "", meshes::box({3.4f, 0.15f, 4.4f}), &roof, {-4, 2.5f, -9});
}

}  // namespace survexa
