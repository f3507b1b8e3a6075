/*
 * Turns an HTML colour into floats by one of two paths. Text without a leading '#' is lowercased
 * and looked up in a table of names; text with one is decoded digit by digit, and the number of
 * digits then decides how they group into channels. Both paths return an empty optional for input
 * they don't know.
 */
#include "platform/color.h"

#include <array>
#include <cctype>
#include <string>

namespace survexa {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    Color color;
};

// Names must be lowercase here, because the lookup lowercases only the input.
constexpr std::array kNamedColors{
    NamedColor{"red", {1, 0, 0, 1}},
    NamedColor{"cyan", {0, 1, 1, 1}},
    NamedColor{"blue", {0, 0, 1, 1}},
    NamedColor{"darkblue", {0, 0, 160.0f / 255, 1}},
    NamedColor{"lightblue", {173.0f / 255, 216.0f / 255, 230.0f / 255, 1}},
    NamedColor{"purple", {128.0f / 255, 0, 128.0f / 255, 1}},
    NamedColor{"yellow", {1, 1, 0, 1}},
    NamedColor{"lime", {0, 1, 0, 1}},
    NamedColor{"fuchsia", {1, 0, 1, 1}},
    NamedColor{"white", {1, 1, 1, 1}},
    NamedColor{"silver", {192.0f / 255, 192.0f / 255, 192.0f / 255, 1}},
    NamedColor{"grey", {128.0f / 255, 128.0f / 255, 128.0f / 255, 1}},
    NamedColor{"black", {0, 0, 0, 1}},
    NamedColor{"orange", {1, 165.0f / 255, 0, 1}},
    NamedColor{"brown", {165.0f / 255, 42.0f / 255, 42.0f / 255, 1}},
    NamedColor{"maroon", {128.0f / 255, 0, 0, 1}},
    NamedColor{"green", {0, 128.0f / 255, 0, 1}},
    NamedColor{"olive", {128.0f / 255, 128.0f / 255, 0, 1}},
    NamedColor{"navy", {0, 0, 128.0f / 255, 1}},
    NamedColor{"teal", {0, 128.0f / 255, 128.0f / 255, 1}},
    NamedColor{"aqua", {0, 1, 1, 1}},
    NamedColor{"magenta", {1, 0, 1, 1}},
};

}  // namespace

std::optional<Color> parseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        std::string lower;
        for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& named : kNamedColors)
            if (lower == named.name) return named.color;
        return std::nullopt;
    }
    std::string_view digits = text.substr(1);
    std::array<int, 8> values{};
    for (size_t i = 0; i < digits.size(); ++i) {
        // Stops a ninth digit before it is written past the end of the array.
        if (i >= values.size()) return std::nullopt;
        values[i] = hexDigit(digits[i]);
        if (values[i] < 0) return std::nullopt;
    }
    // Repeats the one digit as both halves of a byte: 8 gives 8 * 17 = 136, the same as "88", and
    // f gives 255, which is 1.0.
    auto single = [&](size_t i) { return (values[i] * 17) / 255.0f; };
    // Joins two digits into a byte, so "80" gives 8 * 16 + 0 = 128, about 0.502.
    auto pair = [&](size_t i) { return (values[i] * 16 + values[i + 1]) / 255.0f; };
    switch (digits.size()) {
        case 3: return Color{single(0), single(1), single(2), 1.0f};
        case 4: return Color{single(0), single(1), single(2), single(3)};
        case 6: return Color{pair(0), pair(2), pair(4), 1.0f};
        case 8: return Color{pair(0), pair(2), pair(4), pair(6)};
        // Reached with 0, 1, 2, 5 or 7 digits, so a lone "#" is refused too.
        default: return std::nullopt;
    }
}

bool tryParseHtmlColor(std::string_view text, Color& out) {
    auto parsed = parseHtmlColor(text);
    if (!parsed) return false;
    out = *parsed;
    return true;
}

}  // namespace survexa
