// Damaged baked font files: each is passed over with one line, and the glyphs are rasterised
// from the font files afresh, as if there had been no baked file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/checksum.h"
#include "platform/font.h"
#include "reliability/child.h"
#include "reliability/table.h"
#include "render/picture_decode.h"
#include "support/harness.h"

namespace survexa {
namespace {

using testing::TempDir;

// One way to damage a good baked file; each row of kFiles becomes one run of the parameterised
// test below.
struct DamagedBakedFont {
    const char* name;
    const char* input;
    // The exact text expected between the parentheses of the log line; it is compared as part of
    // the whole line, so a reworded message breaks the row.
    const char* reason;
    // Takes the bytes of a freshly baked file and returns the damaged ones; Empty, NotBaked and
    // Garbage ignore what they are given.
    std::function<std::string(const std::string& good)> make;
};

// The lengths decide which reason is expected. HeaderOnly keeps exactly the 32 header bytes, so
// only the payload is lacking. NotBaked is 17 bytes, less than a header, so it is reported as cut
// short and not by its text. Garbage is 1 << 20 = 1048576 bytes, long enough to be judged by its
// content.
const DamagedBakedFont kFiles[] = {
    {"Empty", "an empty file", "missing or empty", [](const std::string&) { return std::string(); }},
    {"HeaderOnly", "the header alone", "cut short or overlong", [](const std::string& g) { return g.substr(0, 32); }},
    {"HalfCut", "cut to half its size", "cut short or overlong",
     [](const std::string& g) { return g.substr(0, g.size() / 2); }},
    {"LastByteCut", "its last byte cut off", "cut short or overlong",
     [](const std::string& g) { return g.substr(0, g.size() - 1); }},
    {"TrailingBytes", "bytes added at its end", "cut short or overlong",
     [](const std::string& g) { return g + "more"; }},
    {"FlippedPixel", "one byte of the atlas changed", "its checksum does not hold",
     [](const std::string& g) {
         std::string f = g;
         // XOR with a nonzero mask always yields a different byte, for example 0x5a becomes 0x1a.
         // The size stays the same, so the length check cannot catch this one.
         f[f.size() / 2] = static_cast<char>(f[f.size() / 2] ^ 0x40);
         return f;
     }},
    {"OtherVersion", "baked by another version of the layout", "baked by another version",
     [](const std::string& g) {
         std::string f = g;
         // Byte 8 follows the 8-byte magic and is the first of the version. The checksum covers
         // the payload only, so it still holds here.
         f[8] = static_cast<char>(f[8] + 1);
         return f;
     }},
    {"WiderAtlasUnderAGoodChecksum", "an atlas width larger than its pixels, under a checksum that holds",
     "its contents do not add up",
     [](const std::string& g) {
         // The header is 32 bytes: magic, version, byte order, payload size, checksum; the
         // payload starts with four floats, then the atlas's width.
         std::string f = g;
         int32_t width = 2048;
         // 32 header bytes and four 4-byte floats put the width at byte 48.
         std::memcpy(f.data() + 32 + 16, &width, sizeof(width));
         // Must come after the width is written: the sum is taken over the changed payload and
         // stored at byte 24, so the file gets past the checksum and only the check of its
         // contents can refuse it.
         uint64_t sum = checksum64(reinterpret_cast<const unsigned char*>(f.data()) + 32, f.size() - 32);
         std::memcpy(f.data() + 24, &sum, sizeof(sum));
         return f;
     }},
    {"NotBaked", "a text file", "cut short", [](const std::string&) { return std::string("not a baked font\n"); }},
    {"Garbage", "a megabyte of one byte", "not a baked font",
     [](const std::string&) { return std::string(1 << 20, '\x5a'); }},
};

// GoogleTest calls this to print the parameter, which gives the row's name in place of a dump of
// its bytes.
void PrintTo(const DamagedBakedFont& c, std::ostream* os) { *os << c.name; }

class DamagedBakedFontTest : public ::testing::TestWithParam<DamagedBakedFont> {};

TEST_P(DamagedBakedFontTest, IsPassedOverWithOneLineAndTheGlyphsAreRasterisedAfresh) {
    const DamagedBakedFont& c = GetParam();
    Font fresh;
    if (!fresh.loaded()) GTEST_SKIP() << "no font files";
    TempDir dir;
    const std::string path = dir.file("glyph_atlas.bin");
    ASSERT_TRUE(fresh.writeBaked(path, render::bakedGlyphAtlasLevels(fresh)));
    // The good bytes are read and damaged before writeFile runs, so the same path can be source
    // and target.
    testing::writeFile(path, c.make(testing::readFile(path)));
    const std::string log = dir.file("stderr");
    // The child gets its own environment and its own descriptor 2, so neither change reaches the
    // test process. It still sees fresh and the paths, as fork copies the memory.
    std::string answer = testing::inChild([&] {
        ::unsetenv("SURVEXA_FONT_DIR");
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::close(fd);
        auto font = Font::load(path);
        if (!font->loaded()) return std::string("no font loaded");
        // Levels come with the baked file, so an empty list shows that nothing was taken from it
        // even where the atlas would look the same.
        if (!font->atlasLevels().empty()) return std::string("levels taken from the damaged file");
        if (font->atlas() != fresh.atlas()) return std::string("an atlas unlike the rasterised one");
        GlyphQuad a = font->glyph(U'A', 20), b = fresh.glyph(U'A', 20);
        if (!a.visible || a.advance != b.advance || a.u0 != b.u0) return std::string("another glyph for A");
        return std::string("OK");
    });
    EXPECT_EQ(answer, "OK");
    // The temporary folder differs from run to run; DIR in its place lets the whole line be
    // compared and put in the table.
    std::string lines = testing::replaceAll(testing::readFile(log), dir.path(), "DIR");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_EQ(lines, "font: DIR/glyph_atlas.bin is passed over (" + std::string(c.reason) +
                         "); the glyphs are rasterised afresh\n");
    // The substr drops the newline that ends the log line. A failed run still writes its row, with
    // the child's answer as the result.
    testing::tableRow("Baked font", c.input + std::string(" as the baked font file"),
                      answer == "OK" ? "passed over with one line, `" + lines.substr(0, lines.size() - 1) +
                                           "`; the glyphs rasterised from the font files"
                                     : answer);
}

INSTANTIATE_TEST_SUITE_P(BakedFonts, DamagedBakedFontTest, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// No baked file at all (a build without the font files at hand) is no fault: nothing is said.
TEST(BakedFont, AMissingFileIsRasterisedAfreshSilently) {
    Font fresh;
    if (!fresh.loaded()) GTEST_SKIP() << "no font files";
    TempDir dir;
    const std::string log = dir.file("stderr");
    std::string answer = testing::inChild([&] {
        ::unsetenv("SURVEXA_FONT_DIR");
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::close(fd);
        // Nothing creates none.bin in the new folder, so this load meets a path that does not
        // exist.
        auto font = Font::load(dir.file("none.bin"));
        return std::string(font->loaded() && font->atlas() == fresh.atlas() ? "OK" : "not the rasterised font");
    });
    EXPECT_EQ(answer, "OK");
    // The child creates the log when it opens it, so an empty text means that nothing was written
    // to stderr.
    EXPECT_EQ(testing::readFile(log), "");
}

}  // namespace
}  // namespace survexa
