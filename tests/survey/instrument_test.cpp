// The instrument model: pointings and lines of sight agree on both faces with every error, the
// compensator removes a tilt, and the first-order tilt effects match the full geometry.
#include <gtest/gtest.h>

#include <cmath>

#include "survey/angle.h"
#include "survey/instrument.h"
#include "survey/total_station.h"
#include "survey/two_face.h"

namespace survexa::survey {
namespace {

Vec3 direction(double bearing, double za) {
    double b = toRadians(bearing), z = toRadians(za);
    return {std::sin(z) * std::sin(b), std::sin(z) * std::cos(b), std::cos(z)};
}

struct PointingCase {
    const char* name;
    InstrumentErrors errors;
    Tilt tilt;
};
const PointingCase kPointings[] = {
    {"Perfect", {}, {}},     {"Collimation", {25, 0}, {}},           {"Index", {0, -30}, {}},
    {"Tilt", {}, {40, -90}}, {"Everything", {-35, 18}, {-200, 150}},
};
class Pointing : public ::testing::TestWithParam<PointingCase> {};

TEST_P(Pointing, CirclesForADirectionSightAlongIt) {
    const PointingCase& c = GetParam();
    for (double bearing : {0.0, 47.0, 181.5, 359.9})
        for (double za : {60.0, 90.0, 115.0})
            for (Face face : {Face::Left, Face::Right}) {
                Vec3 wanted = direction(bearing, za);
                Circles circles = circlesFor(wanted, face, c.errors, c.tilt);
                EXPECT_EQ(faceOf(circles), face);
                Vec3 sight = lineOfSight(circles, c.errors, c.tilt);
                EXPECT_LT(radiansToArcsec(angleBetween(sight, wanted)), 1e-6) << bearing << " " << za;
            }
}

TEST_P(Pointing, TwoFaceMeanIsTheLevelErrorFreeReading) {
    const PointingCase& c = GetParam();
    // With the compensator on, both faces' mean gives what a perfect level instrument reads,
    // and the split gives the instrument's c and i.
    for (double bearing : {12.0, 200.0})
        for (double za : {70.0, 95.0}) {
            Vec3 d = direction(bearing, za);
            Display left = displayReadings(circlesFor(d, Face::Left, c.errors, c.tilt), c.errors, c.tilt,
                                           Compensator::On, 0.0);
            Display right = displayReadings(circlesFor(d, Face::Right, c.errors, c.tilt), c.errors, c.tilt,
                                            Compensator::On, 0.0);
            TwoFaceResult r = twoFace({left.har, left.za, 0}, {right.har, right.za, 0});
            // The zenith angle keeps a second-order part of c (c² / 2 cot z, a thousandth of a second).
            EXPECT_NEAR(signedDegrees(r.har - bearing) * 3600, 0.0, 1e-4);
            EXPECT_NEAR((r.za - za) * 3600, 0.0, 0.01);
            EXPECT_NEAR(r.collimation, c.errors.collimation, 1e-3);
            EXPECT_NEAR(r.verticalIndex, c.errors.verticalIndex, 1e-6);
        }
}
INSTANTIATE_TEST_SUITE_P(Errors, Pointing, ::testing::ValuesIn(kPointings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tilt, UncompensatedReadingsErrByTheFirstOrderEffects) {
    Tilt tilt{60, -45};  // 75" in all
    for (double bearing : {0.0, 90.0, 135.0, 300.0})
        for (double za : {75.0, 90.0, 105.0}) {
            Circles circles = circlesFor(direction(bearing, za), Face::Left, {}, tilt);
            Display off = displayReadings(circles, {}, tilt, Compensator::Off, 0.0);
            Display on = displayReadings(circles, {}, tilt, Compensator::On, 0.0);
            EXPECT_NEAR(signedDegrees(on.har - bearing) * 3600, 0.0, 1e-4);
            EXPECT_NEAR((on.za - za) * 3600, 0.0, 1e-4);
            EXPECT_NEAR(signedDegrees(off.har - on.har) * 3600, tiltHorizontalEffect(tilt, bearing, za), 0.05)
                << bearing << " " << za;
            EXPECT_NEAR((off.za - on.za) * 3600, tiltVerticalEffect(tilt, bearing), 0.05) << bearing;
        }
    // Across a level sight the horizontal effect vanishes; along it the whole lean shows.
    EXPECT_NEAR(tiltHorizontalEffect({30, 0}, 0.0, 90.0), 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(tiltVerticalEffect({30, 0}, 90.0)), 30.0, 1e-9);
}

TEST(TotalStation, MeasuresOnlyOnThePrism) {
    TotalStation ts;
    ts.axis = {500, 500, 10};
    ts.instrumentHeight = 1.6;
    ts.prismConstantSet = -0.030;
    Point prism{560, 580, 11.2};  // 100 m away
    Circles on = aimAt(ts, prism, Face::Left);
    Reading r = readInstrument(ts, on, prism, -0.030);
    ASSERT_TRUE(r.signal);
    double truth = std::sqrt(60.0 * 60 + 80 * 80 + 0.4 * 0.4);
    EXPECT_NEAR(r.observation.sd, truth, 1e-9);
    // A mistyped constant lengthens every distance by the difference.
    ts.prismConstantSet = 0.0;
    EXPECT_NEAR(readInstrument(ts, on, prism, -0.030).observation.sd, truth + 0.030, 1e-9);
    // 40" below the prism's centre is 19 mm at 100 m: inside the 32 mm glass; 80" is 39 mm: the pole.
    Circles low = on, lower = on;
    low.vertical += 40.0 / 3600;
    lower.vertical += 80.0 / 3600;
    EXPECT_TRUE(readInstrument(ts, low, prism, -0.030).signal);
    Reading lost = readInstrument(ts, lower, prism, -0.030);
    EXPECT_FALSE(lost.signal);
    EXPECT_EQ(lost.observation.sd, 0.0);
    EXPECT_NEAR(lost.offPrism, 80.0, 0.1);
}

}  // namespace
}  // namespace survexa::survey
