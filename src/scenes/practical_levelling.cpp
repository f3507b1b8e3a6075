// The levelling view (TiltCanvas): the circular bubble vial seen from above with its outer and
// inner circle, the bubble, the telescope over the vial, the three foot screws around it and the
// two hints for the foot screws. The view lies inside the instrument panel, so that the TS info
// panel shows over it.
#include "scenes/build.h"
#include "scenes/practical_scene.h"

namespace survexa {

using namespace build;
namespace pal = build::palette;

namespace {

constexpr Color kScrew{0.20f, 0.21f, 0.23f, 1};
constexpr Color kKnurl{0.36f, 0.37f, 0.40f, 1};

// A foot screw seen from above: a knurled knob with a notch that shows it turning.
void footScrew(Object& view, const char* name, Vec2 offset, const char* caption, Vec2 captionOffset) {
    Object& screw = placed(view, name, {0.5f, 0.5f}, {76, 76}, offset);
    Image& knob = fill(screw, kScrew);
    knob.shape = ImageShape::Circle;
    knob.raycastTarget = false;
    Image& knurl = fill(placed(screw, "", {0.5f, 0.5f}, {76, 76}), kKnurl);
    knurl.shape = ImageShape::Ring;
    knurl.ringWidth = 0.18f;
    knurl.raycastTarget = false;
    fill(placed(screw, "", {0.5f, 0.5f}, {8, 30}, {0, 16}), pal::kAccent).raycastTarget = false;
    label(placed(view, "", {0.5f, 0.5f}, {120, 26}, offset + captionOffset), caption, 16, TextAnchor::MiddleCenter,
          {0.80f, 0.82f, 0.86f, 1});
}

Object& hint(Object& view, const char* name, Vec2 offset, Vec2 size, const char* text) {
    Object& h = placed(view, name, {0.5f, 0.5f}, size, offset);
    rounded(h, pal::kAccent, 18).raycastTarget = false;
    label(stretched(h, "", {0, 0}, {1, 1}, {12, 4}, {12, 4}), text, 16, TextAnchor::MiddleCenter, pal::kInk,
          FontStyle::Bold);
    h.setActive(false);
    return h;
}

}  // namespace

void buildLevellingView(Scene& scene) {
    Object& view = scene.require("TiltCanvas");
    fill(stretched(view, ""), {0.12f, 0.14f, 0.18f, 1});
    label(placed(view, "", {0, 1}, {300, 60}, {170, -40}), "LEVELLING", 26, TextAnchor::MiddleLeft, pal::kWhiteText,
          FontStyle::Bold);
    label(placed(view, "", {0, 1}, {300, 80}, {170, -100}),
          "A finger resting anywhere on the screen turns the screws towards level; the bubble turns green when "
          "the instrument is level",
          16, TextAnchor::UpperLeft, {0.80f, 0.82f, 0.86f, 1});

    // The vial: a glass disc, the outer circle (6 seconds) and the inner circle (3 seconds).
    Object& vial = placed(view, "Vial", {0.5f, 0.5f}, {340, 340}, {0, -10});
    Image& glass = fill(vial, {0.74f, 0.90f, 0.70f, 1});
    glass.shape = ImageShape::Circle;
    glass.raycastTarget = false;
    Image& rim = fill(placed(vial, "", {0.5f, 0.5f}, {352, 352}), {0.55f, 0.57f, 0.60f, 1});
    rim.shape = ImageShape::Ring;
    rim.ringWidth = 0.04f;
    rim.raycastTarget = false;
    for (auto [size, width] : {std::pair{260.0f, 0.015f}, std::pair{130.0f, 0.03f}}) {
        Image& ring = fill(placed(vial, "", {0.5f, 0.5f}, {size, size}), pal::kInk);
        ring.shape = ImageShape::Ring;
        ring.ringWidth = width;
        ring.raycastTarget = false;
    }
    fill(placed(vial, "", {0.5f, 0.5f}, {310, 1}), {0.12f, 0.13f, 0.16f, 0.4f}).raycastTarget = false;
    fill(placed(vial, "", {0.5f, 0.5f}, {1, 310}), {0.12f, 0.13f, 0.16f, 0.4f}).raycastTarget = false;

    // The telescope seen from above, between the vial and its bubble so that the bubble stays in
    // view; the levelling turns it parallel to the two screws and back. The eyepiece is the dark
    // end, the objective the light one.
    Object& telescope = placed(vial, "TiltTelescope", {0.5f, 0.5f}, {40, 290});
    rounded(telescope, {0.22f, 0.23f, 0.26f, 0.55f}, 10).raycastTarget = false;
    rounded(placed(telescope, "", {0.5f, 1}, {52, 36}, {0, -18}), {0.10f, 0.11f, 0.13f, 0.75f}, 8)
        .raycastTarget = false;
    rounded(placed(telescope, "", {0.5f, 0}, {56, 22}, {0, 11}), {0.55f, 0.60f, 0.68f, 0.75f}, 6).raycastTarget = false;

    // The bubble starts off level, in the first stage.
    Object& bubble = placed(vial, "bubble", {0.5f, 0.5f}, {54, 54}, {40, -90});
    Image& b = fill(bubble, {1, 1, 1, 0.9f});
    b.shape = ImageShape::Circle;
    b.raycastTarget = false;
    Image& shine = fill(placed(bubble, "", {0.5f, 0.5f}, {54, 54}), {0.55f, 0.75f, 0.55f, 1});
    shine.shape = ImageShape::Ring;
    shine.ringWidth = 0.12f;
    shine.raycastTarget = false;

    footScrew(view, "ScrewA", {-250, -150}, "SCREW A", {0, -54});
    footScrew(view, "ScrewB", {250, -150}, "SCREW B", {0, -54});
    footScrew(view, "ScrewT", {0, 222}, "SCREW C", {-100, 0});

    hint(view, "leftRightBottom", {0, -232}, {400, 58},
         "Screws A and B: rest a finger or swipe left to bring the bubble in, swipe right to move it back");
    hint(view, "leftRightTop", {262, 222}, {380, 62},
         "Screw C: rest a finger or swipe left to centre the bubble, swipe right to move it back");
}

}  // namespace survexa
