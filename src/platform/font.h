#pragma once
// The UI font: glyph metrics and a baked glyph atlas (8-bit coverage) from the Roboto font
// files. The atlas is plain memory; the renderer uploads it as a texture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace survexa {

struct GlyphQuad {
    float x0, y0, x1, y1;  // offsets from the pen, y up, at the asked size
    float u0, v0, u1, v1;  // atlas coordinates
    float advance;
    bool visible;  // false for blanks and missing glyphs
};

enum class FontFace { Regular = 0, Bold = 1 };

class Font {
public:
    // The shared font, loaded on first use. Never null: without the font files it falls back to
    // fixed-width metrics with empty quads (and says so once on standard error).
    static Font& shared();

    GlyphQuad glyph(char32_t codepoint, float size, FontFace face = FontFace::Regular) const;
    float ascent(float size) const { return m_ascent * size; }
    float descent(float size) const { return m_descent * size; }  // negative
    float lineHeight(float size) const { return (m_ascent - m_descent + m_lineGap) * size; }
    bool loaded() const { return m_loaded; }

    int atlasWidth() const { return m_atlasWidth; }
    int atlasHeight() const { return m_atlasHeight; }
    const std::vector<uint8_t>& atlas() const { return m_atlas; }
    float bakedSize() const { return kBakedSize; }

    static constexpr float kBakedSize = 48.0f;

    Font();
    ~Font();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_loaded = false;
    float m_ascent = 0.93f, m_descent = -0.24f, m_lineGap = 0.0f;  // per unit of size
    int m_atlasWidth = 0, m_atlasHeight = 0;
    std::vector<uint8_t> m_atlas;
};

}  // namespace survexa
