// Results: a value or why it failed; reading the side that is not there is a misuse.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/result.h"

namespace survexa {
namespace {

// half yields a Result holding a value or a reason, even passes that reason on through a Status,
// and misuse turns the exception of a wrong read into its text, so one comparison covers both the
// throw and its message.
Result<int> half(int n) {
    if (n % 2) return Failure{std::to_string(n) + " is odd"};
    return n / 2;
}

Status even(int n) {
    if (auto h = half(n); !h) return Failure{h.error()};
    return {};
}

template <class F>
std::string misuse(F f) {
    try {
        f();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    // Reached when f returns normally; the text matches no expected message, so a read that does
    // not throw fails the comparison.
    return "no error";
}

TEST(Result, CarriesTheValueOrTheReason) {
    EXPECT_EQ(half(8).value(), 4);
    EXPECT_FALSE(half(7));
    EXPECT_EQ(half(7).error(), "7 is odd");
    EXPECT_TRUE(even(2).ok());
    EXPECT_EQ(even(3).error(), "3 is odd");
}

TEST(Result, ReadingTheMissingSideNamesTheFunction) {
    EXPECT_EQ(misuse([] { (void)half(7).value(); }), "Result::value(): the operation failed");
    EXPECT_EQ(misuse([] { (void)half(8).error(); }), "Result::error(): the operation succeeded");
    EXPECT_EQ(misuse([] { (void)even(2).error(); }), "Result::error(): the operation succeeded");
}

}  // namespace
}  // namespace survexa
