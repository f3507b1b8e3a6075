// The rest of the learner's loop after a frame: at the display's rate while something moves,
// waiting for input (until the next routine, within bounds) while nothing does.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "app/frame_pacing.h"

namespace survexa {
namespace {

// Hands restAfter a made-up frame outcome and a refresh period of a sixtieth of a second, and
// checks how long the loop should rest and whether input may cut the rest short. Each row is one
// situation, and no clock or window is involved. In the rows, a frame that showed something, had
// events or had the pointer held rests without waking on input; the others wake on it.
constexpr double kPeriod = 1.0 / 60.0;
// Stands for no routine being due. Being infinite, it is later than any limit, so the longest rest
// applies.
constexpr double kNever = std::numeric_limits<double>::infinity();

struct RestCase {
    const char* name;
    FrameOutcome frame;
    double seconds;
    bool wakesOnInput;
};
// GoogleTest finds this by argument lookup and prints the row's name in a failure instead of its
// raw bytes.
void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

struct RestTest : ::testing::TestWithParam<RestCase> {};

TEST_P(RestTest, FollowsWhatTheFrameShowed) {
    const RestCase& c = GetParam();
    Rest rest = restAfter(c.frame, kPeriod);
    // Times count from the frame's start: a routine due at 0.05 with 0.001 already spent leaves
    // 0.049. The margin absorbs the rounding of such subtractions.
    EXPECT_NEAR(rest.seconds, c.seconds, 1e-9);
    EXPECT_EQ(rest.wakesOnInput, c.wakesOnInput);
}

// FrameOutcome: shown, events, pointer held, seconds since the frame began, seconds until due.
INSTANTIATE_TEST_SUITE_P(
    Pacing, RestTest,
    ::testing::Values(
        RestCase{"a new picture waits out the refresh", {true, false, false, 0.004, kNever}, kPeriod - 0.004, false},
        RestCase{"a frame longer than a refresh does not wait", {true, false, false, 0.030, 0.0}, 0.0, false},
        RestCase{"input to handle goes on at the display's rate",
                 {false, true, false, 0.001, kNever},
                 kPeriod - 0.001,
                 false},
        RestCase{"a finger held down goes on at the display's rate", {false, false, true, 0.0, kNever}, kPeriod, false},
        RestCase{
            "nothing due rests the longest, waking on input", {false, false, false, 0.0, kNever}, kLongestRest, true},
        RestCase{"a routine due soon ends the rest then", {false, false, false, 0.001, 0.05}, 0.049, true},
        RestCase{"a routine due soon after a refresh rests until then", {false, false, false, 0.0, 0.02}, 0.02, true},
        RestCase{"a routine due within a refresh rests one refresh", {false, false, false, 0.0, 0.001}, kPeriod, true},
        RestCase{"a routine polling every frame while nothing shows rests the polling time",
                 {false, false, false, 0.0, 0.0},
                 kPollingRest,
                 true},
        RestCase{"an overdue routine rests the polling time", {false, false, false, 0.0, -1.0}, kPollingRest, true},
        RestCase{"polling time counts from the frame's start",
                 {false, false, false, 0.010, 0.0},
                 kPollingRest - 0.010,
                 true}));

}  // namespace
}  // namespace survexa
