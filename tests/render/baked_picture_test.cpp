// Baked pictures: what the build writes and a start reads is the picture as decoding its PNG
// gives it, level for level.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "render/baked_picture.h"
#include "render/picture_decode.h"
#include "render/png_file.h"
#include "render/renderer.h"
#include "support/harness.h"

namespace survexa::render {
namespace {

#if SURVEXA_BAKED_PICTURES

void expectSamePicture(const DecodedPicture& a, const DecodedPicture& b) {
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    const size_t bytes = static_cast<size_t>(a.width) * a.height * 4;
    EXPECT_TRUE(std::equal(a.pixels.get(), a.pixels.get() + bytes, b.pixels.get()));
    ASSERT_EQ(a.levels.size(), b.levels.size());
    for (size_t i = 0; i < a.levels.size(); ++i) {
        EXPECT_EQ(a.levels[i].width, b.levels[i].width);
        EXPECT_EQ(a.levels[i].height, b.levels[i].height);
        EXPECT_TRUE(a.levels[i].pixels == b.levels[i].pixels) << "level " << i + 1;
    }
}

// Odd sizes fold a last column or row into the smaller level; 1-pixel sides stay 1.
TEST(BakedPicture, ReadsBackAsThePictureItWasBakedFrom) {
    testing::TempDir dir;
    for (auto [w, h] : {std::pair{7, 3}, {1, 9}, {16, 16}}) {
        std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>(i * 37 + 11);
        const std::string png = dir.file("p.png");
        ASSERT_TRUE(writePngFile(png, w, h, rgba.data()));
        auto decoded = decodePng(png);
        ASSERT_TRUE(decoded);
        ASSERT_TRUE(writeBakedPicture(*decoded, bakedPicturePath(png)));
        auto baked = readBakedPicture(dir.file("p.pix"));
        ASSERT_TRUE(baked) << baked.error();
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        expectSamePicture(baked.value(), *decoded);
    }
}

// Every picture of the build is baked from its PNG with the levels a start would make.
TEST(BakedPicture, TheBuildsBakedPicturesAreTheDecodedOnes) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(builtPictureFolder())) {
        if (entry.path().extension() != ".png") continue;
        const std::string png = entry.path().string();
        SCOPED_TRACE(png);
        auto baked = readBakedPicture(bakedPicturePath(png));
        ASSERT_TRUE(baked) << baked.error();
        auto decoded = decodePng(png);
        ASSERT_TRUE(decoded);
        expectSamePicture(baked.value(), *decoded);
        ++pictures;
    }
    EXPECT_GT(pictures, 0);
}

#endif

TEST(BakedPicture, LiesBesideItsPng) {
    EXPECT_EQ(bakedPicturePath("/a/b/tick.png"), "/a/b/tick.pix");
    EXPECT_EQ(bakedPicturePath("/a/b/tick"), "/a/b/tick.pix");
}

}  // namespace
}  // namespace survexa::render
