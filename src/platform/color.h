#pragma once
#include <optional>
#include <string_view>

namespace survexa {

// Red, green, blue and alpha as 32-bit floats in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

// Parses an HTML colour: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or one of the common colour
// names ("red", "white", ...). Returns nothing for anything else.
std::optional<Color> parseHtmlColor(std::string_view text);

// The same as a try-parse: on success writes `out` and returns true; otherwise leaves it.
bool tryParseHtmlColor(std::string_view text, Color& out);

}  // namespace survexa
