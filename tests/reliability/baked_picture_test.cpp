// Damaged baked pictures: each is passed over with one line, and the picture is decoded from its
// PNG, as if there had been no baked file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "reliability/child.h"
#include "reliability/table.h"
#include "render/baked_picture.h"
#include "render/picture_decode.h"
#include "render/renderer.h"
#include "support/harness.h"

namespace survexa {
namespace {

#if SURVEXA_BAKED_PICTURES

using testing::TempDir;

// One way to damage a good baked picture, with the words for the table and the exact reason the
// log line must give.
struct DamagedBakedPicture {
    const char* name;
    const char* input;
    const char* reason;
    std::function<std::string(const std::string& good)> make;
};

// Adds to one byte of a copy and leaves the caller's string alone. The sum wraps within the byte,
// so 255 plus 1 gives 0 and no neighbour changes; `at` must lie inside the string. The offsets
// used below are 8 for the version, 16 for the width, 32 for the first of the sizes and 48 for the
// checksum.
std::string changed(std::string f, size_t at, char by) {
    f[at] = static_cast<char>(f[at] + by);
    return f;
}

// The header: magic (8), version, byte order, width, height, levels, reserved (4 each), then the
// sizes and the checksum (8 each); the compressed pixels follow from byte 56.
const DamagedBakedPicture kFiles[] = {
    {"Empty", "an empty file", "cut short", [](const std::string&) { return std::string(); }},
    {"HeaderCut", "cut inside its header", "cut short", [](const std::string& g) { return g.substr(0, 40); }},
    {"PixelsCut", "its compressed pixels cut short", "cut short or overlong",
     [](const std::string& g) { return g.substr(0, g.size() - 100); }},
    {"TrailingBytes", "bytes added at its end", "cut short or overlong",
     [](const std::string& g) { return g + "more"; }},
    {"OtherVersion", "baked by another version of the layout", "baked by another version",
     [](const std::string& g) { return changed(g, 8, 1); }},
    {"WrongWidth", "a width that does not match its levels", "its header does not add up",
     [](const std::string& g) { return changed(g, 16, 1); }},
    {"OverlongPixels", "a pixel count larger than its picture", "its header does not add up",
     [](const std::string& g) { return changed(g, 32, 4); }},
    {"ScrambledStream", "its compressed pixels overwritten", "it does not decompress",
     [](const std::string& g) {
         std::string f = g;
         // Overwrites bytes 56 to 119, the start of the compressed pixels. Header and file size
         // stay as they were, so the damage shows only on decompressing. The file must hold at
         // least 120 bytes.
         std::fill(f.begin() + 56, f.begin() + 56 + 64, '\xff');
         return f;
     }},
    {"ChangedChecksum", "a checksum that does not match its pixels", "its checksum does not hold",
     [](const std::string& g) { return changed(g, 48, 1); }},
    {"NotBaked", "a text file of a picture's size", "not a baked picture",
     [](const std::string& g) { return std::string(g.size(), 'x'); }},
};

void PrintTo(const DamagedBakedPicture& c, std::ostream* os) { *os << c.name; }

class DamagedBakedPictureTest : public ::testing::TestWithParam<DamagedBakedPicture> {};

TEST_P(DamagedBakedPictureTest, IsPassedOverWithOneLineAndThePngIsDecoded) {
    const DamagedBakedPicture& c = GetParam();
    TempDir dir;
    const std::string png = dir.file("tick.png");
    // Works on a copy of the PNG, because the baked file is written beside it and the damage must
    // not touch the built pictures.
    testing::writeFile(png, testing::readFile(render::builtPictureFolder() + "/tick.png"));
    // Decoded straight from the PNG, this serves twice: as the source of the good baked file and
    // as the picture expected in the end.
    auto decoded = render::decodePng(png);
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(render::writeBakedPicture(*decoded, render::bakedPicturePath(png)));
    const std::string pix = render::bakedPicturePath(png);
    // Damages the file in place; the good bytes are read before the path is overwritten.
    testing::writeFile(pix, c.make(testing::readFile(pix)));
    const std::string log = dir.file("stderr");
    std::string answer = testing::inChild([&] {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::close(fd);
        // Given the PNG's path, this finds the damaged baked file beside it first and has to fall
        // back to the PNG.
        auto picture = render::decodePicture(png);
        if (!picture) return std::string("no picture");
        // Four bytes a pixel. The cast comes first so that the whole product is computed as
        // size_t.
        const size_t bytes = static_cast<size_t>(picture->width) * picture->height * 4;
        // The sizes are compared first, and || stops at the first difference, so the pixel
        // comparison never runs past the smaller of two unlike pictures. The number of levels is
        // likewise checked before the last ones are compared.
        if (picture->width != decoded->width || picture->height != decoded->height ||
            !std::equal(picture->pixels.get(), picture->pixels.get() + bytes, decoded->pixels.get()) ||
            picture->levels.size() != decoded->levels.size() ||
            picture->levels.back().pixels != decoded->levels.back().pixels)
            return std::string("another picture than its PNG");
        return std::string("OK");
    });
    EXPECT_EQ(answer, "OK");
    std::string lines = testing::replaceAll(testing::readFile(log), dir.path(), "DIR");
    // Comparing the whole log also proves there is just one line. It matters most for
    // ChangedChecksum, whose pixels are intact: the picture would be equal even if the baked file
    // had been used.
    EXPECT_EQ(lines, "render: DIR/tick.pix is passed over (" + std::string(c.reason) +
                         "); the picture is decoded from its PNG\n");
    // Written on failure too, with the child's answer in place of the log line.
    testing::tableRow("Baked pictures", c.input + std::string(" as a picture's baked file"),
                      answer == "OK" ? "passed over with one line, `" + lines.substr(0, lines.size() - 1) +
                                           "`; the picture decoded from its PNG"
                                     : answer);
}

INSTANTIATE_TEST_SUITE_P(BakedPictures, DamagedBakedPictureTest, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

#endif

}  // namespace
}  // namespace survexa
