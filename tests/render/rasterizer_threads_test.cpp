// The software rasterizer's threads follow the frame's size unless a count was chosen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "render/rasterizer_threads.h"

namespace survexa::render {
namespace {

TEST(RasterizerThreads, FollowTheFramesPixelsWithinTwoAndSixteenAndTheCores) {
    const struct {
        int width, height;
        unsigned cores;
        int threads;
    } cases[] = {{540, 960, 15, 2}, {960, 540, 15, 2},    {1080, 1920, 15, 8}, {720, 1280, 15, 4}, {64, 64, 15, 2},
                 {0, 0, 15, 2},     {4000, 4000, 64, 16}, {540, 960, 1, 1},    {1080, 1920, 4, 4}, {1080, 1920, 0, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(rasterizerThreadsFor(c.width, c.height, c.cores), c.threads)
            << c.width << "x" << c.height << " on " << c.cores << " cores";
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
    ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
    EXPECT_EQ(std::getenv("LP_NUM_THREADS"),
              std::to_string(rasterizerThreadsFor(1080, 1920, std::thread::hardware_concurrency())));
    if (before) {
        setenv("LP_NUM_THREADS", kept.c_str(), 1);
    } else {
        unsetenv("LP_NUM_THREADS");
    }
}

}  // namespace
}  // namespace survexa::render
