#pragma once
// The UI font: glyph metrics and a baked glyph atlas (8-bit coverage) from the Roboto font
// files. The atlas is plain memory; the renderer uploads it as a texture. The build bakes the
// atlas, its metrics and its smaller levels into one file (see writeBaked), which a start reads
// instead of rasterising the glyphs again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/result.h"

namespace survexa {

struct GlyphQuad {
    float x0, y0, x1, y1;  // offsets from the pen, y up, at the asked size
    float u0, v0, u1, v1;  // atlas coordinates
    float advance;
    bool visible;  // false for blanks and missing glyphs
};

enum class FontFace { Regular = 0, Bold = 1 };

// A smaller level of the glyph atlas, as the baked file holds it: width x height coverage bytes.
struct AtlasLevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

class Font {
public:
    // The shared font, loaded on first use: from the baked file of the build, or where that is
    // missing or damaged (or $SURVEXA_FONT_DIR names other font files), rasterised from the font
    // files. Never null: without the font files it falls back to fixed-width metrics with empty
    // quads (and says so once on standard error).
    static Font& shared();
    // Where the build puts the baked font.
    static std::string bakedPath();
    // The font as shared() loads it, from the baked file at `bakedPath`: one that is there but
    // cannot be read as a baked font is passed over with one line on standard error.
    static std::unique_ptr<Font> load(const std::string& bakedPath);

    GlyphQuad glyph(char32_t codepoint, float size, FontFace face = FontFace::Regular) const;
    float ascent(float size) const { return m_ascent * size; }
    float descent(float size) const { return m_descent * size; }  // negative
    float lineHeight(float size) const { return (m_ascent - m_descent + m_lineGap) * size; }
    bool loaded() const { return m_loaded; }

    int atlasWidth() const { return m_atlasWidth; }
    int atlasHeight() const { return m_atlasHeight; }
    const std::vector<uint8_t>& atlas() const { return m_atlas; }
    float bakedSize() const { return kBakedSize; }
    // The atlas's smaller levels as the baked file gave them (none when rasterised afresh).
    const std::vector<AtlasLevel>& atlasLevels() const { return m_atlasLevels; }

    static constexpr float kBakedSize = 48.0f;

    // Writes this font (metrics, atlas and the given smaller levels) as a baked file; fails with
    // a reason (a font that did not load, a file that cannot be written).
    Status writeBaked(const std::string& path, const std::vector<AtlasLevel>& levels) const;
    // Reads a baked file into `font`; fails with a reason (missing, of another layout, cut
    // short, its checksum does not hold), leaving `font` as it was.
    static Status readBaked(const std::string& path, Font& font);

    // Rasterised from the font files.
    Font();
    // Empty, not loaded: fixed-width metrics, no atlas (to read a baked file into).
    struct Unloaded {};
    explicit Font(Unloaded);
    ~Font();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_loaded = false;
    float m_ascent = 0.93f, m_descent = -0.24f, m_lineGap = 0.0f;  // per unit of size
    int m_atlasWidth = 0, m_atlasHeight = 0;
    std::vector<uint8_t> m_atlas;
    std::vector<AtlasLevel> m_atlasLevels;
};

}  // namespace survexa
