#pragma once
// The field practice scene's look, shared by the files that build its pages: the instrument's
// housing, display and rubber keys, and a one-line text in a stretched rectangle.
#include <string>

#include "scenes/build.h"

namespace survexa::field_widgets {

inline constexpr Color kHousing{0.84f, 0.85f, 0.82f, 1};
inline constexpr Color kPlate{0.17f, 0.18f, 0.21f, 1};
inline constexpr Color kBezel{0.07f, 0.07f, 0.08f, 1};
inline constexpr Color kLcd{0.69f, 0.77f, 0.63f, 1};
inline constexpr Color kLcdInk{0.08f, 0.11f, 0.08f, 1};
inline constexpr Color kKey{0.16f, 0.14f, 0.14f, 1};
inline constexpr Color kKeyText{0.93f, 0.93f, 0.90f, 1};
// The pages' background, under the lists and the result.
inline constexpr Color kPageGround{0.93f, 0.94f, 0.92f, 1};

// A key of the panel: dark rubber, light caption; its centre `at` from the parent's top-left.
inline Button& key(Object& parent, const std::string& name, const std::string& caption, Vec2 at, Vec2 size = {112, 48},
                   Color face = kKey, Color text = kKeyText) {
    Object& k = build::placed(parent, name, {0, 1}, size, at);
    Button& b = build::button(k, caption, "", caption.size() > 5 ? 17 : 20, face, text, 9);
    b.colors.highlightedColor = {1.15f, 1.15f, 1.15f, 1};
    b.colors.pressedColor = {0.7f, 0.7f, 0.7f, 1};
    return b;
}

inline Text& line(Object& parent, const std::string& name, Vec2 anchorLow, Vec2 anchorHigh, Vec2 low, Vec2 high,
                  const std::string& text, int size, TextAnchor alignment, Color color,
                  FontStyle style = FontStyle::Normal) {
    return build::label(build::stretched(parent, name, anchorLow, anchorHigh, low, high), text, size, alignment, color,
                        style);
}

}  // namespace survexa::field_widgets
