#pragma once
// The props of a survey site, shared by the scenes that show one: the grass, the survey marks
// (a peg with a painted head), the prism pole's finishes and the trees'.
#include "platform/rendering.h"
#include "platform/scene.h"

namespace survexa {

// The ground: a thin slab of grass of `size` metres a side, its top at `top`.
void grassGround(Scene& scene, float size, float top);

// The materials of the marks ("Peg", "PegPaint") and a mark on `site`, its foot at `at`.
struct MarkLook {
    Material* wood = nullptr;
    Material* paint = nullptr;
};
MarkLook markLook(Scene& scene);
void surveyMark(Object& site, Vec3 at, Material& paint, Material& wood);

// The prism pole's red and white, the prism's glass and its yellow holder.
struct PoleLook {
    Material* red = nullptr;
    Material* white = nullptr;
    Material* glass = nullptr;
    Material* holder = nullptr;
};
PoleLook poleLook(Scene& scene);

// The trees' leaves and bark.
struct TreeLook {
    Material* leaves = nullptr;
    Material* bark = nullptr;
};
TreeLook treeLook(Scene& scene);

}  // namespace survexa
