// The CPU mip chain: sizes down to 1x1, 2x2 averages, odd sizes folding their last column or
// row in, and the level limit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/mip_chain.h"

namespace survexa::render {
namespace {

using Bytes = std::vector<unsigned char>;

// Checks halve on small pictures worked out by hand, then mipChain on a large one, where sizes and
// the mean are what can be foreseen. The chain holds the reduced levels only, not the picture it
// starts from, so its first entry is already half size. Pixels are interleaved bytes, row after
// row.
TEST(MipChain, HalvesByAveragingAndFoldsOddEdgesIn) {
    struct Case {
        const char* what;
        int width, height, channels;
        Bytes pixels;
        int outWidth, outHeight;
        Bytes expected;
    };
    // In the first case the left block gives (0 + 2 + 4 + 6) / 4 = 3 for channel 0 and (10 + 20 +
    // 30 + 41) / 4 = 25.25, kept as 25, for channel 1.
    const Case cases[] = {
        {"2x2 blocks, per channel, rounded",
         4,
         2,
         2,
         {0, 10, 2, 20, 100, 0, 200, 0,  //
          4, 30, 6, 41, 100, 0, 201, 0},
         2,
         1,
         {3, 25, 150, 0}},
        {"odd width: the last column joins the last block", 5, 1, 1, {0, 2, 10, 20, 30}, 2, 1, {1, 20}},
        {"odd both ways: 3x3 into one pixel", 3, 3, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 1, {5}},
        {"a single row stays one row", 4, 1, 1, {0, 0, 255, 255}, 2, 1, {0, 255}},
        {"a single column stays one column", 1, 3, 1, {9, 0, 3}, 1, 1, {4}},
    };
    for (const Case& c : cases) {
        MipLevel level = halve(c.pixels.data(), c.width, c.height, c.channels);
        EXPECT_EQ(level.width, c.outWidth) << c.what;
        EXPECT_EQ(level.height, c.outHeight) << c.what;
        EXPECT_EQ(level.pixels, c.expected) << c.what;
    }
}

TEST(MipChain, RunsDownToOnePixelKeepingTheMeanUnlessLimited) {
    const int w = 960, h = 660;
    Bytes pixels(static_cast<size_t>(w) * h * 4);
    double sum = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<unsigned char>((i * 37 + i / 4093) % 256);
        sum += pixels[i];
    }
    std::vector<MipLevel> chain = mipChain(pixels.data(), w, h, 4);
    ASSERT_EQ(chain.size(), 9u);  // 480x330, 240x165, ..., 1x1
    EXPECT_EQ(chain[0].width, 480);
    EXPECT_EQ(chain[1].height, 165);
    // 165 / 2 rounds down to 82; the spare row is folded into the last block, not given a row of
    // its own.
    EXPECT_EQ(chain[2].height, 82);
    EXPECT_EQ(chain.back().width, 1);
    EXPECT_EQ(chain.back().height, 1);
    for (const MipLevel& level : chain)
        EXPECT_EQ(level.pixels.size(), static_cast<size_t>(level.width) * level.height * 4);
    // Every pixel counts: the last level is the mean of the picture, give or take rounding.
    double mean = sum / static_cast<double>(pixels.size());
    // The four channels are averaged together because the mean above also runs over the bytes of
    // every channel.
    double last = (chain.back().pixels[0] + chain.back().pixels[1] + chain.back().pixels[2] + chain.back().pixels[3]) /
                  4.0;
    EXPECT_LT(std::abs(last - mean), 4.0) << last << " vs " << mean;

    // The limit counts reduced levels: 2 leaves 480x330 and 240x165.
    EXPECT_EQ(mipChain(pixels.data(), w, h, 4, 2).size(), 2u);
    EXPECT_TRUE(mipChain(pixels.data(), 1, 1, 4).empty());
}

}  // namespace
}  // namespace survexa::render
