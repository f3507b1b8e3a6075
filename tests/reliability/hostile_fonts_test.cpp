// Hostile font files found through SURVEXA_FONT_DIR: each is passed over with one line, and
// the text is drawn with the system's font.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

#include "platform/font.h"
#include "reliability/child.h"
#include "reliability/table.h"
#include "support/harness.h"

namespace survexa {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Serves twice: its bytes are the good font that the rows damage, and its presence means there is
// a system font to fall back on.
const char* kSystemFont = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";

// Font files are big-endian: the bytes 01 02 give 258. The casts matter where char is signed, as a
// byte of 0xff would otherwise count as -1. The caller must keep at + 1 inside the string.
uint32_t u16(const std::string& f, size_t at) { return (uint8_t(f[at]) << 8) | uint8_t(f[at + 1]); }
uint32_t u32(const std::string& f, size_t at) { return (u16(f, at) << 16) | u16(f, at + 2); }
// Writes the highest byte first, the reverse of u32: 0x7ffffff0 becomes 7f ff ff f0. It overwrites
// in place and never lengthens the string.
void put32(std::string& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<char>(v >> (24 - 8 * i));
}
// The offset of a table's directory record.
size_t record(const std::string& f, const char* tag) {
    // The number of tables stands at byte 4; the records of 16 bytes start at byte 12, each with
    // its tag first. The third one is therefore at 12 + 32 = 44.
    for (uint32_t i = 0; i < u16(f, 4); ++i)
        if (f.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
    // No record can start at 0, so 0 means not found. The rows below add to the result directly
    // and rely on the font having the tables they name.
    return 0;
}

struct HostileFont {
    const char* name;
    const char* input;
    std::function<std::string(const std::string& good)> make;
};

const HostileFont kFonts[] = {
    {"Truncated", "the font cut to half its size", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
    {"DirectoryOnly", "the font cut after its table directory",
     [](const std::string& g) { return g.substr(0, 12 + 16 * u16(g, 4)); }},
    {"Random", "64 KiB of random bytes",
     [](const std::string&) {
         // A fixed seed gives the same bytes on every run, so a failure can be repeated.
         std::mt19937 random(13);
         std::string bytes(65536, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         return bytes;
     }},
    {"RandomWithAHeader", "random bytes after a TrueType header",
     [](const std::string& g) {
         std::mt19937 random(14);
         // The header and directory are real, so a reader gets past them and follows their offsets
         // into random bytes.
         std::string bytes = g.substr(0, 12 + 16 * u16(g, 4));
         for (size_t i = bytes.size(); i < 200000; ++i) bytes += static_cast<char>(random());
         return bytes;
     }},
    {"NotAFont", "a text file", [](const std::string&) { return std::string("not a font at all\n"); }},
    {"Empty", "an empty file", [](const std::string&) { return std::string(); }},
    {"TableBeyondTheEnd", "a table's offset pointing past the end",
     [](const std::string& g) {
         std::string f = g;
         // Only the offset field, 8 bytes into the record, is changed. The table now starts 16
         // bytes before the end and keeps its old length, so it runs past the file.
         put32(f, record(f, "glyf") + 8, static_cast<uint32_t>(f.size() - 16));
         return f;
     }},
    {"GlyphIndexBeyondTheTable", "glyph offsets pointing past their table",
     [](const std::string& g) {
         std::string f = g;
         size_t loca = u32(f, record(f, "loca") + 8);
         // Byte 50 of `head` tells how `loca` stores its offsets: 1 means four bytes each, 0 means
         // two bytes holding half the offset.
         bool longOffsets = u16(f, u32(f, record(f, "head") + 8) + 50) == 1;
         for (int i = 40; i < 80; ++i) {
             if (longOffsets) put32(f, loca + 4 * i, 0x7ffffff0u + i);
             else f[loca + 2 * i] = '\xff';
         }
         return f;
     }},
    {"ScrambledGlyphs", "the glyph outlines overwritten with random bytes",
     [](const std::string& g) {
         std::string f = g;
         std::mt19937 random(15);
         // A record holds the table's offset at byte 8 and its length at byte 12. The directory
         // and `loca` stay intact, so the damage is met only when an outline is read.
         size_t glyf = u32(f, record(f, "glyf") + 8), length = u32(f, record(f, "glyf") + 12);
         for (size_t i = glyf; i < glyf + length; ++i) f[i] = static_cast<char>(random());
         return f;
     }},
};

void PrintTo(const HostileFont& c, std::ostream* os) { *os << c.name; }

class HostileFontTest : public ::testing::TestWithParam<HostileFont> {};

TEST_P(HostileFontTest, IsPassedOverWithOneLineAndTheSystemFontDrawsTheText) {
    const HostileFont& c = GetParam();
    if (!fs::exists(kSystemFont)) GTEST_SKIP() << "no system font";
    TempDir dir;
    std::string bad = c.make(testing::readFile(kSystemFont));
    // Both faces get the same bad bytes, so neither can be drawn from this folder.
    testing::writeFile(dir.file("Roboto-Regular.ttf"), bad);
    testing::writeFile(dir.file("Roboto-Bold.ttf"), bad);
    const std::string log = dir.file("stderr");
    // A child keeps the changed environment and the redirected stderr out of the test process.
    std::string answer = testing::inChild([&] {
        ::setenv("SURVEXA_FONT_DIR", dir.path().c_str(), 1);
        // Stderr must point to the file before the Font is made, or lines printed while it loads
        // would be missed.
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::close(fd);
        Font font;
        if (!font.loaded()) return std::string("no font loaded");
        GlyphQuad a = font.glyph(U'A', 20), bold = font.glyph(U'A', 20, FontFace::Bold);
        if (!a.visible || !bold.visible || a.advance <= 0) return std::string("no glyph for A");
        return std::string("OK");
    });
    EXPECT_EQ(answer, "OK");
    std::string lines = testing::replaceAll(testing::readFile(log), dir.path(), "DIR");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;  // one for each face
    std::string first = lines.substr(0, lines.find('\n'));
    testing::tableRow("Fonts", c.input + std::string(" (in `SURVEXA_FONT_DIR`)"),
                      answer == "OK"
                          ? "passed over with one line a face, `" + first + "`; the text drawn with the system's font"
                          : answer);
}

INSTANTIATE_TEST_SUITE_P(Fonts, HostileFontTest, ::testing::ValuesIn(kFonts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace survexa
