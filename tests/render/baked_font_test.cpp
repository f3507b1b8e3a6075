// The baked font: what the build writes and a start reads is the font as rasterising it gives,
// glyph for glyph, with the atlas's smaller levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/font.h"
#include "render/picture_decode.h"
#include "support/harness.h"

namespace survexa {
namespace {

// Every code point the atlas holds, the drawn shapes, and one it lacks.
std::vector<char32_t> codePoints() {
    std::vector<char32_t> points;
    for (char32_t c = 32; c < 127; ++c) points.push_back(c);
    for (char32_t c = 160; c < 256; ++c) points.push_back(c);
    for (char32_t c = 0x2010; c < 0x2034; ++c) points.push_back(c);
    for (char32_t c : {U'\u25B2', U'\u25BC', U'\u25C0', U'\u25B6', U'\u4E2D'}) points.push_back(c);
    return points;
}

void expectSameFont(const Font& baked, const Font& fresh) {
    ASSERT_TRUE(baked.loaded());
    EXPECT_EQ(baked.lineHeight(20), fresh.lineHeight(20));
    EXPECT_EQ(baked.ascent(20), fresh.ascent(20));
    EXPECT_EQ(baked.descent(20), fresh.descent(20));
    ASSERT_EQ(baked.atlasWidth(), fresh.atlasWidth());
    ASSERT_EQ(baked.atlasHeight(), fresh.atlasHeight());
    EXPECT_TRUE(baked.atlas() == fresh.atlas());
    for (FontFace face : {FontFace::Regular, FontFace::Bold})
        for (char32_t c : codePoints()) {
            GlyphQuad a = baked.glyph(c, 17.5f, face), b = fresh.glyph(c, 17.5f, face);
            SCOPED_TRACE(static_cast<unsigned>(c));
            EXPECT_EQ(a.visible, b.visible);
            for (auto field : {&GlyphQuad::x0, &GlyphQuad::y0, &GlyphQuad::x1, &GlyphQuad::y1, &GlyphQuad::u0,
                               &GlyphQuad::v0, &GlyphQuad::u1, &GlyphQuad::v1, &GlyphQuad::advance})
                EXPECT_EQ(a.*field, b.*field);
        }
    std::vector<render::MipLevel> levels = render::glyphAtlasLevels(baked), made = render::glyphAtlasLevels(fresh);
    ASSERT_EQ(levels.size(), made.size());
    ASSERT_FALSE(levels.empty());
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].width, made[i].width);
        EXPECT_EQ(levels[i].height, made[i].height);
        EXPECT_TRUE(levels[i].pixels == made[i].pixels) << "level " << i + 1;
    }
}

TEST(BakedFont, ReadsBackAsTheFontItWasBakedFrom) {
    Font fresh;
    if (!fresh.loaded()) GTEST_SKIP() << "no font files";
    testing::TempDir dir;
    const std::string path = dir.file("glyph_atlas.bin");
    ASSERT_TRUE(fresh.writeBaked(path, render::bakedGlyphAtlasLevels(fresh)));
    Font baked{Font::Unloaded{}};
    ASSERT_TRUE(Font::readBaked(path, baked));
    expectSameFont(baked, fresh);
}

// The build bakes the font from the same files and code a start would rasterise it with.
TEST(BakedFont, TheBuildsBakedFontIsTheRasterisedOne) {
    Font fresh;
    if (!fresh.loaded()) GTEST_SKIP() << "no font files";
    Font baked{Font::Unloaded{}};
    auto read = Font::readBaked(Font::bakedPath(), baked);
    ASSERT_TRUE(read) << Font::bakedPath() << ": " << read.error();
    expectSameFont(baked, fresh);
}

TEST(BakedFont, AFontThatDidNotLoadIsNotBaked) {
    testing::TempDir dir;
    Font unloaded{Font::Unloaded{}};
    auto written = unloaded.writeBaked(dir.file("glyph_atlas.bin"), {});
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "Font::writeBaked(): the font did not load");
}

}  // namespace
}  // namespace survexa
