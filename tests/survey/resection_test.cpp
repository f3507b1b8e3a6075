// Resection on worked examples: two points fix the station, three or four leave residuals that
// were worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "survey/angle.h"
#include "survey/resection.h"

namespace survexa::survey {
namespace {

constexpr double kMm = 0.001;
const Point kStation{1000, 1000, 50};
constexpr double kOrientation = 30.0;  // readings are bearings minus 30 degrees

// A level sighting at a bearing and horizontal distance, booked with the given distance error.
ResectionSighting sighting(const char* name, double bearing, double distance, double bookedError = 0.0) {
    ResectionSighting s;
    s.name = name;
    s.known = polar(kStation, bearing, distance);  // level ground: prism and trunnion both 1.5 m up
    s.known.east = std::round(s.known.east * 1e6) / 1e6;
    s.known.north = std::round(s.known.north * 1e6) / 1e6;
    s.observation = {normalizeDegrees(bearing - kOrientation), 90.0, distance + bookedError};
    s.targetHeight = 1.5;
    return s;
}

TEST(Resection, TwoPointsFixTheStationAndOrientation) {
    auto r = resect({sighting("A", 0, 100), sighting("B", 90, 100)}, 1.5, ResectionScale::Free, EarthCorrection::Off);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->station.east, 1000.0, 1e-6);
    EXPECT_NEAR(r->station.north, 1000.0, 1e-6);
    EXPECT_NEAR(r->station.height, 50.0, 1e-6);
    EXPECT_NEAR(r->orientation, kOrientation, 1e-9);
    EXPECT_NEAR(r->scale, 1.0, 1e-9);
    EXPECT_NEAR(r->rmsHorizontal, 0.0, 1e-9);
}

TEST(Resection, EquilateralPointsWithEveryDistanceLong) {
    // Three points 120 degrees apart, each distance booked 6 mm long. With the scale fixed the
    // errors cancel in the station and stay as 6 mm residuals; a free scale takes them up as
    // 100 / 100.006 = 0.99994.
    std::vector<ResectionSighting> s{sighting("A", 0, 100, 0.006), sighting("B", 120, 100, 0.006),
                                     sighting("C", 240, 100, 0.006)};
    auto fixed = resect(s, 1.5, ResectionScale::Fixed, EarthCorrection::Off);
    ASSERT_TRUE(fixed);
    EXPECT_NEAR(fixed->station.east, 1000.0, 1e-6);
    EXPECT_NEAR(fixed->station.north, 1000.0, 1e-6);
    EXPECT_NEAR(fixed->orientation, kOrientation, 1e-9);
    for (const ResectionResidual& r : fixed->residuals) EXPECT_NEAR(r.horizontal(), 6 * kMm, 1e-6) << r.name;
    EXPECT_NEAR(fixed->rmsHorizontal, 6 * kMm, 1e-6);

    auto free = resect(s, 1.5, ResectionScale::Free, EarthCorrection::Off);
    ASSERT_TRUE(free);
    EXPECT_NEAR(free->scale, 100.0 / 100.006, 1e-8);  // known points given to a micrometre
    EXPECT_NEAR(free->rmsHorizontal, 0.0, 1e-6);
}

TEST(Resection, OneLongDistanceOfFourPoints) {
    // Points north, east, south and west at 100 m; the north one booked 8 mm long. The centroid
    // takes a quarter of it: the station comes out 2 mm south; no rotation. Residuals (known
    // minus computed, northings): north -6 mm, the others +2 mm; rms sqrt((36 + 3·4) / 4) = 3.464 mm.
    auto r = resect(
        {sighting("N", 0, 100, 0.008), sighting("E", 90, 100), sighting("S", 180, 100), sighting("W", 270, 100)}, 1.5,
        ResectionScale::Fixed, EarthCorrection::Off);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->station.east, 1000.0, 1e-6);
    EXPECT_NEAR(r->station.north, 1000.0 - 2 * kMm, 1e-6);
    EXPECT_NEAR(r->orientation, kOrientation, 1e-9);
    ASSERT_EQ(r->residuals.size(), 4u);
    EXPECT_NEAR(r->residuals[0].north, -6 * kMm, 1e-6);
    for (int k = 1; k < 4; ++k) EXPECT_NEAR(r->residuals[k].north, 2 * kMm, 1e-6);
    EXPECT_NEAR(r->rmsHorizontal, std::sqrt(12.0) * kMm, 1e-6);
}

TEST(Resection, TooFewOrCoincidentPointsHaveNoSolution) {
    EXPECT_FALSE(resect({sighting("A", 0, 100)}, 1.5, ResectionScale::Fixed));
    EXPECT_FALSE(resect({}, 1.5, ResectionScale::Fixed));
    ResectionSighting a = sighting("A", 0, 100);
    EXPECT_FALSE(resect({a, a}, 1.5, ResectionScale::Fixed));
}

}  // namespace
}  // namespace survexa::survey
