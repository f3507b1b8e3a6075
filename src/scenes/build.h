#pragma once
// Helpers for scene builders: canvases, rectangles, images, texts, buttons and 3D parts.
#include <functional>
#include <memory>
#include <string>

#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace survexa::build {

// The app's palette.
namespace palette {
inline constexpr Color kInk{0.12f, 0.13f, 0.16f, 1};     // dark text
inline constexpr Color kPaper{0.97f, 0.97f, 0.95f, 1};   // light panels
inline constexpr Color kAccent{0.98f, 0.69f, 0.10f, 1};  // survey yellow
inline constexpr Color kAccentDark{0.80f, 0.52f, 0.02f, 1};
inline constexpr Color kNavy{0.09f, 0.16f, 0.28f, 1};
inline constexpr Color kNavyLight{0.16f, 0.27f, 0.43f, 1};
inline constexpr Color kWhiteText{1, 1, 1, 1};
inline constexpr Color kShade{0, 0, 0, 0.55f};
}  // namespace palette

// A root canvas. Portrait canvases match a 540x960 reference, landscape ones 960x540.
Object& canvas(Scene& scene, const std::string& name, int sortOrder, Vec2 reference = {540, 960}, float match = 0.5f);

// A rectangle stretched between two anchors, inset by `low` from the lower-left and by `high`
// from the upper-right.
Object& stretched(Object& parent, const std::string& name, Vec2 anchorLow = {0, 0}, Vec2 anchorHigh = {1, 1},
                  Vec2 low = {0, 0}, Vec2 high = {0, 0});
// A rectangle of a fixed size, its centre at `anchor` of the parent moved by `offset`.
Object& placed(Object& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 offset = {0, 0});

Image& fill(Object& object, Color color, const std::string& picture = {});
Image& rounded(Object& object, Color color, float radius);

Text& label(Object& object, const std::string& text, int fontSize, TextAnchor alignment, Color color,
            FontStyle style = FontStyle::Normal);

// A button with a rounded background and a caption. The caption object gets `captionName`
// (may be empty).
Button& button(Object& object, const std::string& caption, const std::string& captionName, int fontSize,
               Color background, Color textColor, float radius = 14.0f);

// A 3D part with a mesh and a material.
Object& part(Object& parent, const std::string& name, std::shared_ptr<Mesh> mesh, Material* material,
             Vec3 position = Vec3(0), Quat rotation = Quat(1, 0, 0, 0), Vec3 scale = Vec3(1));

// A listener that calls one handler of a behaviour.
template <class Target, class Handler>
std::function<void()> calls(Target& behaviour, Handler handler) {
    return [&behaviour, handler] { (behaviour.*handler)(); };
}

Material& material(Scene& scene, const std::string& name, Color color, float specular = 0.3f, float shininess = 32.0f,
                   Shading shading = Shading::Lit);

}  // namespace survexa::build
