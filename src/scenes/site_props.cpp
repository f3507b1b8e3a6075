/*
 * Builds the shared props of a survey site from boxes and named materials. The look functions
 * return pointers to materials obtained for the scene, and surveyMark takes its materials by
 * reference, so a caller fetches the look first and then places marks with it.
 */
#include "scenes/site_props.h"

#include "scenes/build.h"
#include "scenes/meshes.h"

namespace survexa {

using namespace build;

void grassGround(Scene& scene, float size, float top) {
    Material& grass = material(scene, "Ground", {0.45f, 0.62f, 0.32f, 1}, 0.05f, 4);
    // A box is centred on its position, so half the thickness comes off the height: a top of 0
    // gives a slab from -0.02 to 0.
    part(scene.create("Ground"), "", meshes::box({size, 0.02f, size}), &grass, {0, top - 0.01f, 0});
}

MarkLook markLook(Scene& scene) {
    return {&material(scene, "Peg", {0.72f, 0.55f, 0.34f, 1}, 0.1f, 8),
            &material(scene, "PegPaint", {0.90f, 0.16f, 0.14f, 1}, 0.3f, 16)};
}

void surveyMark(Object& site, Vec3 at, Material& paint, Material& wood) {
    Object& peg = site.addChild("");
    peg.transform.localPosition = at;
    part(peg, "", meshes::box({0.05f, 0.06f, 0.05f}), &wood, {0, 0.03f, 0});
    // The painted cap is 0.002 wider than the peg so that their sides do not coincide, and it
    // reaches from 0.052 to 0.064, just over the wood's top at 0.06.
    part(peg, "", meshes::box({0.052f, 0.012f, 0.052f}), &paint, {0, 0.058f, 0});
}

PoleLook poleLook(Scene& scene) {
    return {&material(scene, "Pole", {0.95f, 0.25f, 0.18f, 1}, 0.4f, 24),
            &material(scene, "PoleWhite", {0.96f, 0.96f, 0.94f, 1}, 0.4f, 24),
            &material(scene, "Prism", {0.85f, 0.88f, 0.95f, 1}, 1.0f, 128),
            &material(scene, "PrismHolder", {0.95f, 0.65f, 0.10f, 1}, 0.4f, 24)};
}

TreeLook treeLook(Scene& scene) {
    return {&material(scene, "Leaves", {0.22f, 0.45f, 0.20f, 1}, 0.05f, 4),
            &material(scene, "Bark", {0.42f, 0.29f, 0.18f, 1}, 0.05f, 4)};
}

}  // namespace survexa
