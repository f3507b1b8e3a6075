#include "platform/font.h"

#include "asset_paths.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace survexa {
namespace {

struct Range {
    int first;
    int count;
};
// Latin text, typographic quotes and dashes, the degree sign.
constexpr std::array kRanges{Range{32, 95}, Range{160, 96}, Range{0x2010, 0x18}};

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string findFontFile(const char* file) {
    std::vector<std::string> folders;
    if (const char* env = std::getenv("SURVEXA_FONT_DIR")) folders.emplace_back(env);
    folders.emplace_back(SURVEXA_SOURCE_ASSETS "/fonts");
    folders.emplace_back("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF");
    folders.emplace_back("/usr/share/fonts/truetype/roboto/hinted");
    folders.emplace_back("/usr/share/fonts/truetype/roboto/unhinted");
    for (const auto& folder : folders) {
        std::string path = folder + "/" + file;
        if (std::ifstream(path).good()) return path;
    }
    return {};
}

// Shapes the font has no glyphs for (the arrow keys' triangles), drawn into the bottom strip of
// the atlas: one cell of kShapeCell pixels each, in the order of kShapes.
constexpr int kShapeStrip = 64;
constexpr int kShapeCell = 56;
constexpr std::array<char32_t, 4> kShapes{U'\u25B2', U'\u25BC', U'\u25C0', U'\u25B6'};

int shapeIndex(char32_t codepoint) {
    for (size_t i = 0; i < kShapes.size(); ++i)
        if (kShapes[i] == codepoint) return static_cast<int>(i);
    return -1;
}

// Coverage of a point in a triangle pointing up, down, left or right, filling the unit square,
// anti-aliased over about one pixel.
float triangleCoverage(int shape, float x, float y, float pixel) {
    // Turn the point so that every triangle points up (y grows upwards here).
    float u = x, v = y;
    if (shape == 1) v = 1 - y;
    if (shape == 2) {
        u = y;
        v = 1 - x;
    }
    if (shape == 3) {
        u = y;
        v = x;
    }
    // Up-pointing triangle: apex (0.5, 1), base from (0, 0) to (1, 0); distances to its edges.
    const float slant = 0.447214f;  // 1 / sqrt(5)
    float d = std::min({v, (2 * u - v) * slant, (2 * (1 - u) - v) * slant});
    return std::clamp(d / pixel + 0.5f, 0.0f, 1.0f);
}

void drawShapes(std::vector<uint8_t>& atlas, int width, int height) {
    const int inset = 4;
    const int side = kShapeCell - 2 * inset;
    for (size_t s = 0; s < kShapes.size(); ++s) {
        int x0 = static_cast<int>(s) * kShapeCell + inset, y0 = height - kShapeStrip + inset;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                float fx = (x + 0.5f) / side, fy = 1.0f - (y + 0.5f) / side;
                float c = triangleCoverage(static_cast<int>(s), fx, fy, 1.0f / side);
                atlas[static_cast<size_t>((y0 + y) * width + x0 + x)] = static_cast<uint8_t>(c * 255.0f + 0.5f);
            }
    }
}

}  // namespace

struct Font::Impl {
    std::array<std::vector<unsigned char>, 2> data;
    std::array<std::vector<stbtt_packedchar>, 2> packed;  // per face, all ranges in a row
    std::array<std::vector<int>, 2> rangeStart;
};

Font& Font::shared() {
    static Font font;
    return font;
}

Font::Font() : m_impl(std::make_unique<Impl>()) {
    const char* files[2] = {"Roboto-Regular.ttf", "Roboto-Bold.ttf"};
    for (int face = 0; face < 2; ++face) {
        std::string path = findFontFile(files[face]);
        if (!path.empty()) m_impl->data[face] = readFile(path);
    }
    if (m_impl->data[0].empty()) {
        std::fprintf(stderr, "font: Roboto-Regular.ttf not found (install fonts-roboto); text has no glyphs\n");
        return;
    }
    if (m_impl->data[1].empty()) m_impl->data[1] = m_impl->data[0];

    stbtt_fontinfo info;
    stbtt_InitFont(&info, m_impl->data[0].data(), 0);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float unit = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    m_ascent = ascent * unit;
    m_descent = descent * unit;
    m_lineGap = gap * unit;

    m_atlasWidth = 1024;
    m_atlasHeight = 1024;
    m_atlas.assign(static_cast<size_t>(m_atlasWidth * m_atlasHeight), 0);
    stbtt_pack_context pack;
    // The glyphs are packed above the bottom strip, which holds the drawn shapes.
    stbtt_PackBegin(&pack, m_atlas.data(), m_atlasWidth, m_atlasHeight - kShapeStrip, m_atlasWidth, 2, nullptr);
    stbtt_PackSetOversampling(&pack, 1, 1);
    for (int face = 0; face < 2; ++face) {
        int total = 0;
        for (auto r : kRanges) {
            m_impl->rangeStart[face].push_back(total);
            total += r.count;
        }
        m_impl->packed[face].resize(static_cast<size_t>(total));
        std::vector<stbtt_pack_range> ranges;
        for (size_t i = 0; i < kRanges.size(); ++i) {
            stbtt_pack_range r{};
            r.font_size = STBTT_POINT_SIZE(kBakedSize);
            r.first_unicode_codepoint_in_range = kRanges[i].first;
            r.num_chars = kRanges[i].count;
            r.chardata_for_range = m_impl->packed[face].data() + m_impl->rangeStart[face][i];
            ranges.push_back(r);
        }
        stbtt_PackFontRanges(&pack, m_impl->data[face].data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    }
    stbtt_PackEnd(&pack);
    drawShapes(m_atlas, m_atlasWidth, m_atlasHeight);
    m_loaded = true;
}

Font::~Font() = default;

GlyphQuad Font::glyph(char32_t codepoint, float size, FontFace face) const {
    GlyphQuad q{};
    if (!m_loaded) {
        q.advance = 0.5f * size;
        q.visible = false;
        return q;
    }
    if (int shape = shapeIndex(codepoint); shape >= 0) {
        // Drawn shapes: a square of 0.62 of the size, sitting a little above the baseline.
        const int inset = 4, side = kShapeCell - 2 * inset;
        float px = shape * kShapeCell + inset, py = m_atlasHeight - kShapeStrip + inset;
        float box = 0.62f * size;
        q.advance = 0.8f * size;
        q.x0 = 0.09f * size;
        q.x1 = q.x0 + box;
        q.y0 = 0.02f * size;
        q.y1 = q.y0 + box;
        q.u0 = px / m_atlasWidth;
        q.u1 = (px + side) / m_atlasWidth;
        q.v0 = (py + side) / m_atlasHeight;
        q.v1 = py / m_atlasHeight;
        q.visible = true;
        return q;
    }
    int f = static_cast<int>(face);
    int index = -1;
    for (size_t i = 0; i < kRanges.size(); ++i) {
        int first = kRanges[i].first;
        if (static_cast<int>(codepoint) >= first && static_cast<int>(codepoint) < first + kRanges[i].count) {
            index = m_impl->rangeStart[f][i] + static_cast<int>(codepoint) - first;
            break;
        }
    }
    if (index < 0) index = '?' - 32;
    const stbtt_packedchar& c = m_impl->packed[f][static_cast<size_t>(index)];
    float s = size / kBakedSize;
    q.advance = c.xadvance * s;
    q.x0 = c.xoff * s;
    q.x1 = c.xoff2 * s;
    q.y0 = -c.yoff2 * s;  // stb's y grows downwards
    q.y1 = -c.yoff * s;
    q.u0 = c.x0 / static_cast<float>(m_atlasWidth);
    q.u1 = c.x1 / static_cast<float>(m_atlasWidth);
    q.v0 = c.y1 / static_cast<float>(m_atlasHeight);
    q.v1 = c.y0 / static_cast<float>(m_atlasHeight);
    q.visible = c.x1 > c.x0 && codepoint != U' ';
    return q;
}

}  // namespace survexa
