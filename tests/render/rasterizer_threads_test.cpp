// The software rasterizer's threads follow the frame's size unless a count was chosen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "render/rasterizer_threads.h"

namespace survexa::render {
namespace {

TEST(RasterizerThreads, FollowTheFramesPixelsWithinTwoAndSixteen) {
    const struct {
        int width, height, threads;
    } cases[] = {{540, 960, 3}, {960, 540, 3}, {1080, 1920, 12}, {64, 64, 2}, {0, 0, 2}, {4000, 4000, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(rasterizerThreadsFor(c.width, c.height), c.threads) << c.width << "x" << c.height;
}

// A count chosen by whoever runs the program stands; without one, the frame's count is set.
TEST(RasterizerThreads, ACountAlreadySetIsKept) {
    const char* before = std::getenv("LP_NUM_THREADS");
    const std::string kept = before ? before : "";
    setenv("LP_NUM_THREADS", "7", 1);
    fitRasterizerThreads(540, 960);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "7");
    unsetenv("LP_NUM_THREADS");
    fitRasterizerThreads(1080, 1920);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "12");
    if (before) {
        setenv("LP_NUM_THREADS", kept.c_str(), 1);
    } else {
        unsetenv("LP_NUM_THREADS");
    }
}

}  // namespace
}  // namespace survexa::render
